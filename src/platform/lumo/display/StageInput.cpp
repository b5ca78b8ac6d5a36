/*
 * Turns one input event into events on the display tree. Keys go straight to the stage. Mouse
 * input is given an event type, updates the shared pointer and is hit-tested there; its target
 * gets the event after any "mouseOut" and "mouseOver" the change of target causes. The last target
 * is remembered between calls through weak pointers, which keep neither it nor its stage alive.
 */
#include "lumo/display/StageInput.h"

#include "backend/sdl/SdlEvents.h"
#include "lumo/display/HitTest.h"
#include "lumo/display/Stage.h"
#include "lumo/events/KeyboardEvent.h"
#include "lumo/events/MouseEvent.h"
#include "runtime/Make.h"

namespace lumo::display {

namespace {

using Kind = input::Event::Kind;
using Button = input::Event::Button;
using events::MouseEvent;

// Null for other buttons and for kinds that are not mouse input; the caller then returns before it
// touches the pointer.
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

// The object the pointer was last over, and on which stage.
struct PointerOver {
  std::weak_ptr<Stage> stage;
  std::weak_ptr<DisplayObject> target;
};

PointerOver& pointerOver() {
  static PointerOver over;
  return over;
}

void dispatchMouse(DisplayObject& target, const char* type, double stageX, double stageY, int32_t delta = 0) {
  // The inverse takes the stage point into the target's own space: for a target merely shifted by
  // (100, 50), stage (130, 70) becomes local (30, 20).
  render::Affine inverse = target._worldTransform().inverse();
  target.dispatchEvent(runtime::make<MouseEvent>(type, true, false, inverse.mapX(stageX, stageY),
                                                 inverse.mapY(stageX, stageY), stageX, stageY, delta));
}

// "mouseOut" on the object left, then "mouseOver" on the one entered, when they differ.
void updatePointerOver(Stage& stage, const std::shared_ptr<DisplayObject>& target, double x, double y) {
  PointerOver& over = pointerOver();
  std::shared_ptr<Stage> lastStage = over.stage.lock();
  // If the last stage is gone or is another one, there is no last target, so no "mouseOut" is
  // sent.
  std::shared_ptr<DisplayObject> last = lastStage.get() == &stage ? over.target.lock() : nullptr;
  if (last == target) return;
  // Stored before dispatching, so a listener that feeds in more input is compared with the new
  // target.
  over.stage = stage.sharedAs<Stage>();
  over.target = target;
  if (last) dispatchMouse(*last, MouseEvent::MOUSE_OUT, x, y);
  dispatchMouse(*target, MouseEvent::MOUSE_OVER, x, y);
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
  // Read back from the stage because an event without a position happens at the last stored one.
  const double x = Stage::_pointerX();
  const double y = Stage::_pointerY();
  std::shared_ptr<DisplayObject> target = hitTarget(stage, x, y);
  // With the stage standing in for a miss, target is non-null from here on, as updatePointerOver
  // needs.
  if (!target) target = stage.sharedAs<DisplayObject>();
  updatePointerOver(stage, target, x, y);
  dispatchMouse(*target, type, x, y, event.delta);
}

} // namespace lumo::display
