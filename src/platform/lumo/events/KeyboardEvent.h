/*
 * Holds a character code, a key code and the modifier states, all set by init and read through
 * getters.
 */
#pragma once
// "keyDown" / "keyUp" on the stage; a held key sends further "keyDown"s.
#include <cstdint>

#include "lumo/events/Event.h"

namespace lumo::events {

class KeyboardEvent : public Event {
  friend runtime::Access;

protected:
  KeyboardEvent() = default;

public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  // Bubbles by default, unlike the full-screen and device events; with only a type given, both
  // codes are 0 and no modifier is set.
  void init(std::string type, bool bubbles = true, bool cancelable = false, int32_t charCode = 0,
            int32_t keyCode = 0, bool shiftKey = false, bool ctrlKey = false, bool altKey = false);

  int32_t get_charCode() const { return charCode_; }
  int32_t get_keyCode() const { return keyCode_; }
  bool get_shiftKey() const { return shiftKey_; }
  bool get_ctrlKey() const { return ctrlKey_; }
  bool get_altKey() const { return altKey_; }

private:
  int32_t charCode_ = 0;
  int32_t keyCode_ = 0;
  bool shiftKey_ = false;
  bool ctrlKey_ = false;
  bool altKey_ = false;
};

} // namespace lumo::events
