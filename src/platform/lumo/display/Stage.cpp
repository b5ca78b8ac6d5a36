/*
 * Turns calls on the stage into events and drawing for the display tree. Size and display state
 * are stored before their events go out, so listeners already read the new values.
 */
#include "lumo/display/Stage.h"

#include <algorithm>

#include "render/Renderer.h"
#include "lumo/events/FullScreenEvent.h"
#include "runtime/Make.h"

namespace lumo::display {

namespace {

struct Pointer {
  double x = 0;
  double y = 0;
};

// One position for the whole process, made on first use, so it reads (0, 0) until _setPointer is
// called.
Pointer& pointer() {
  static Pointer position;
  return position;
}

} // namespace

void Stage::init(int32_t width, int32_t height, uint32_t color) {
  DisplayObjectContainer::init();
  // A negative side becomes 0: -5 by 600 is stored as 0 by 600.
  stageWidth_ = std::max(width, 0);
  stageHeight_ = std::max(height, 0);
  set_color(color);
}

StageDisplayState Stage::set_displayState(StageDisplayState value) {
  if (value == displayState_) return value;
  displayState_ = value;
  // Both full-screen states look alike to the window; the event's last argument tells them apart.
  // Switching between them still calls the window and dispatches.
  bool fullScreen = value != StageDisplayState::NORMAL;
  if (window_) window_->_setFullscreen(fullScreen);
  dispatchEvent(runtime::make<events::FullScreenEvent>(events::FullScreenEvent::FULL_SCREEN, false, false, fullScreen,
                                                       value == StageDisplayState::FULL_SCREEN_INTERACTIVE));
  return value;
}

void Stage::_dispatchFrame() { DisplayObject::_broadcastEnterFrame(); }

void Stage::_render(render::Renderer& renderer) {
  renderer.beginFrame(stageWidth_, stageHeight_, color_);
  render::RenderState state;
  state.clip = renderer.bounds();
  DisplayObject::_render(renderer, state);
  renderer.endFrame();
}

void Stage::_resize(int32_t width, int32_t height) {
  stageWidth_ = std::max(width, 0);
  stageHeight_ = std::max(height, 0);
  dispatchEvent(runtime::make<events::Event>(events::Event::RESIZE));
}

void Stage::_setFocus(bool focused) {
  dispatchEvent(runtime::make<events::Event>(focused ? events::Event::ACTIVATE : events::Event::DEACTIVATE));
}

void Stage::_setPointer(double x, double y) { pointer() = {x, y}; }
double Stage::_pointerX() { return pointer().x; }
double Stage::_pointerY() { return pointer().y; }

} // namespace lumo::display
