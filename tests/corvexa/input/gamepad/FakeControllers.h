#pragma once
// Controllers plugged into the platform's device list by hand, as the loop's
// event pass would report them; whatever is still plugged in goes at the end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/InputEvent.h"
#include "kiln/app/GameDevices.h"

namespace corvexa::test {

class FakeControllers {
public:
  ~FakeControllers() {
    for (int32_t id : std::vector<int32_t>(plugged_)) unplug(id);
  }

  void plug(int32_t instanceId, std::optional<std::string> name = std::string("Xbox 360 Controller")) {
    ::input::Event event;
    event.kind = ::input::Event::Kind::ControllerAdded;
    event.controller = instanceId;
    event.name = std::move(name);
    kiln::app::GameDevices::instance()._dispatch(event);
    plugged_.push_back(instanceId);
  }
  void unplug(int32_t instanceId) {
    ::input::Event event;
    event.kind = ::input::Event::Kind::ControllerRemoved;
    event.controller = instanceId;
    kiln::app::GameDevices::instance()._dispatch(event);
    std::erase(plugged_, instanceId);
  }
  void set(int32_t instanceId, int32_t control, double value) {
    ::input::Event event;
    event.kind = ::input::Event::Kind::ControllerControl;
    event.controller = instanceId;
    event.control = control;
    event.value = value;
    kiln::app::GameDevices::instance()._dispatch(event);
  }

private:
  std::vector<int32_t> plugged_;
};

} // namespace corvexa::test
