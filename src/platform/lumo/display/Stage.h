#pragma once
// The root of the display list in a window. The application's loop drives it through the
// __ entry points: frames, size, focus, pointer and drawing.
#include <cstdint>
#include <memory>

#include "kiln/app/WindowAttributes.h"
#include "lumo/display/DisplayObjectContainer.h"
#include "lumo/display/StageEnums.h"
#include "lumo/display/StageWindow.h"

namespace lumo::display {

class Stage : public DisplayObjectContainer {
  friend runtime::Access;

protected:
  Stage() = default;

public:
  void init(int32_t width = 0, int32_t height = 0, uint32_t color = 0xFFFFFF);

  int32_t get_stageWidth() const { return stageWidth_; }
  int32_t get_stageHeight() const { return stageHeight_; }
  double get_frameRate() const { return frameRate_; }
  double set_frameRate(double value) { return frameRate_ = value; }  // 0 and below: no frames
  StageScaleMode get_scaleMode() const { return scaleMode_; }
  StageScaleMode set_scaleMode(StageScaleMode value) { return scaleMode_ = value; }
  StageAlign get_align() const { return align_; }
  StageAlign set_align(StageAlign value) { return align_ = value; }
  StageDisplayState get_displayState() const { return displayState_; }
  // A new state goes to the window and then as "fullScreen" to the stage's listeners.
  StageDisplayState set_displayState(StageDisplayState value);
  uint32_t get_color() const { return color_; }  // 0xRRGGBB behind everything
  uint32_t set_color(uint32_t value) { return color_ = value & 0xFFFFFFu; }
  const std::shared_ptr<StageWindow>& get_window() const { return window_; }

  // State below is read by tests and friends; not part of the interface.
  // Platform side, called by the application's loop.
  void _setWindow(const std::shared_ptr<StageWindow>& window) { window_ = window; }
  // The window's state as it is (at start), without telling the window or the listeners.
  void _syncDisplayState(StageDisplayState value) { displayState_ = value; }
  // One frame: "enterFrame" to every display object with a listener.
  void _dispatchFrame();
  // Clears to `color` at the stage's size and draws the tree.
  void _render(render::Renderer& renderer);
  // Sets the size, then sends "resize".
  void _resize(int32_t width, int32_t height);
  // Sends "activate" (true) or "deactivate" (false).
  void _setFocus(bool focused);
  // The last pointer position in stage pixels, shared by every display object's mouseX/mouseY.
  static void _setPointer(double x, double y);
  static double _pointerX();
  static double _pointerY();

private:
  int32_t stageWidth_ = 0;
  int32_t stageHeight_ = 0;
  double frameRate_ = kiln::app::WindowAttributes::DEFAULT_FRAME_RATE;  // until a window gives its own
  StageScaleMode scaleMode_ = StageScaleMode::SHOW_ALL;
  StageAlign align_ = StageAlign::TOP;
  StageDisplayState displayState_ = StageDisplayState::NORMAL;
  uint32_t color_ = 0xFFFFFF;
  std::shared_ptr<StageWindow> window_;
};

} // namespace lumo::display
