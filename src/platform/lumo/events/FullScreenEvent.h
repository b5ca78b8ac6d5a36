/*
 * Carries two flags along with an event; init writes them together and const getters read them.
 */
#pragma once
// "fullScreen" on the stage when the display state changes.
#include "lumo/events/Event.h"

namespace lumo::events {

class FullScreenEvent : public Event {
  friend runtime::Access;

protected:
  // Protected, with runtime::Access as a friend, so unrelated code cannot construct one directly.
  FullScreenEvent() = default;

public:
  static constexpr const char* FULL_SCREEN = "fullScreen";

  void init(std::string type, bool bubbles = false, bool cancelable = false, bool fullScreen = false,
            bool interactive = false);

  bool get_fullScreen() const { return fullScreen_; }
  bool get_interactive() const { return interactive_; }

private:
  bool fullScreen_ = false;
  bool interactive_ = false;
};

} // namespace lumo::events
