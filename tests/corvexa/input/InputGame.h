#pragma once
// A started game on the harness's stage, drawn 50 times a second (one update
// step per frame unless asked for more), with helpers that send key and mouse
// events to the stage.
#include <cstdint>
#include <memory>
#include <string>

#include "corvexa/support/GameHarness.h"
#include "lumo/display/Stage.h"
#include "lumo/events/KeyboardEvent.h"
#include "lumo/events/MouseEvent.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"

namespace corvexa::test {

class InputGame {
public:
  GameHarness harness;

  explicit InputGame(int32_t updateRate = 50) {
    harness.start(1920, 1080, runtime::ClassRegistry::find("corvexa.CvxState"), 1.0, updateRate, 50, true);
  }

  void step() { harness.frameAt(now_ += 20); }  // one 20 ms frame

  // The event as the platform sends it; answers it so tests can see whether it was stopped.
  std::shared_ptr<lumo::events::KeyboardEvent> key(const char* type, int32_t keyCode, int32_t charCode = 0) {
    auto event = runtime::make<lumo::events::KeyboardEvent>(type, true, false, charCode, keyCode);
    harness.stage->dispatchEvent(event);
    return event;
  }
  void keyDown(int32_t keyCode, int32_t charCode = 0) { key(lumo::events::KeyboardEvent::KEY_DOWN, keyCode, charCode); }
  void keyUp(int32_t keyCode, int32_t charCode = 0) { key(lumo::events::KeyboardEvent::KEY_UP, keyCode, charCode); }
  void mouse(const std::string& type, int32_t delta = 0) {
    harness.stage->dispatchEvent(runtime::make<lumo::events::MouseEvent>(type, true, false, 0, 0, 0, 0, delta));
  }

private:
  int32_t now_ = 0;
};

} // namespace corvexa::test
