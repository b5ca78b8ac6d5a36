#include "lumo/display/StageInput.h"

#include "backend/sdl/SdlEvents.h"
#include "lumo/display/Stage.h"
#include "lumo/events/KeyboardEvent.h"
#include "lumo/events/MouseEvent.h"
#include "runtime/Make.h"

namespace lumo::display {

namespace {

using Kind = input::Event::Kind;
using Button = input::Event::Button;
using events::MouseEvent;

const char* mouseType(const input::Event& event) {
  const bool down = event.kind == Kind::MouseDown;
  switch (event.kind) {
  case Kind::MouseMove: return MouseEvent::MOUSE_MOVE;
  case Kind::MouseWheel: return MouseEvent::MOUSE_WHEEL;
  case Kind::MouseDown:
  case Kind::MouseUp:
    switch (event.button) {
    case Button::Left: return down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP;
    case Button::Middle: return down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP;
    case Button::Right: return down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP;
    default: return nullptr;
    }
  default: return nullptr;
  }
}

} // namespace

void dispatchStageInput(Stage& stage, const input::Event& event) {
  if (event.kind == Kind::KeyDown || event.kind == Kind::KeyUp) {
    const char* type = event.kind == Kind::KeyDown ? events::KeyboardEvent::KEY_DOWN : events::KeyboardEvent::KEY_UP;
    stage.dispatchEvent(runtime::make<events::KeyboardEvent>(type, true, false, event.charCode, event.keyCode,
                                                             event.shift, event.ctrl, event.alt));
    return;
  }
  const char* type = mouseType(event);
  if (!type) return;
  if (event.hasPosition) Stage::_setPointer(event.x, event.y);
  const double x = Stage::_pointerX();
  const double y = Stage::_pointerY();
  // The stage is the target: its own space is stage space.
  stage.dispatchEvent(runtime::make<MouseEvent>(type, true, false, x, y, x, y, event.delta));
}

} // namespace lumo::display
