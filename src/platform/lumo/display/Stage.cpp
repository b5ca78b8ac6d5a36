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

Pointer& pointer() {
  static Pointer position;
  return position;
}

} // namespace

void Stage::init(int32_t width, int32_t height, uint32_t color) {
  DisplayObjectContainer::init();
  stageWidth_ = std::max(width, 0);
  stageHeight_ = std::max(height, 0);
  set_color(color);
}

StageDisplayState Stage::set_displayState(StageDisplayState value) {
  if (value == displayState_) return value;
  displayState_ = value;
  bool fullScreen = value != StageDisplayState::NORMAL;
  if (window_) window_->__setFullscreen(fullScreen);
  dispatchEvent(runtime::make<events::FullScreenEvent>(events::FullScreenEvent::FULL_SCREEN, false, false, fullScreen,
                                                       value == StageDisplayState::FULL_SCREEN_INTERACTIVE));
  return value;
}

void Stage::__dispatchFrame() { DisplayObject::__broadcastEnterFrame(); }

void Stage::__render(render::Renderer& renderer) {
  renderer.beginFrame(stageWidth_, stageHeight_, color_);
  render::RenderState state;
  state.clip = renderer.bounds();
  DisplayObject::__render(renderer, state);
  renderer.endFrame();
}

void Stage::__resize(int32_t width, int32_t height) {
  stageWidth_ = std::max(width, 0);
  stageHeight_ = std::max(height, 0);
  dispatchEvent(runtime::make<events::Event>(events::Event::RESIZE));
}

void Stage::__setFocus(bool focused) {
  dispatchEvent(runtime::make<events::Event>(focused ? events::Event::ACTIVATE : events::Event::DEACTIVATE));
}

void Stage::__setPointer(double x, double y) { pointer() = {x, y}; }
double Stage::__pointerX() { return pointer().x; }
double Stage::__pointerY() { return pointer().y; }

} // namespace lumo::display
