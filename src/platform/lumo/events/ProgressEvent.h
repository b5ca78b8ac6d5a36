#pragma once
// "progress" while something loads, with the bytes done so far and in all.
#include "lumo/events/Event.h"

namespace lumo::events {

class ProgressEvent : public Event {
  friend runtime::Access;

protected:
  ProgressEvent() = default;

public:
  static constexpr const char* PROGRESS = "progress";

  void init(std::string type, bool bubbles = false, bool cancelable = false, double bytesLoaded = 0,
            double bytesTotal = 0);

  double get_bytesLoaded() const { return bytesLoaded_; }
  double get_bytesTotal() const { return bytesTotal_; }

private:
  double bytesLoaded_ = 0;
  double bytesTotal_ = 0;
};

} // namespace lumo::events
