/*
 * Turns a window size into the game's size, scale and position. onMeasure runs the steps in a
 * fixed order: subclasses choose the size in updateGameSize, and scale and offset are then derived
 * from it. init must come first, since the steps write into the points it creates.
 */
#include "corvexa/system/scaleModes/BaseScaleMode.h"

#include <cmath>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/CvxGame.h"
#include "runtime/Number.h"

namespace corvexa::system::scaleModes {

void BaseScaleMode::init() {
  deviceSize = math::CvxPoint::get(0, 0);
  gameSize = math::CvxPoint::get(0, 0);
  scale = math::CvxPoint::get(0, 0);
  offset = math::CvxPoint::get(0, 0);
}

void BaseScaleMode::onMeasure(int32_t width, int32_t height) {
  // Reset first, because the scale below and size rules in subclasses read the logical size.
  CvxG::width = CvxG::initialWidth;
  CvxG::height = CvxG::initialHeight;
  updateGameSize(width, height);
  updateDeviceSize(width, height);
  updateScaleOffset();
  updateGamePosition();
}

void BaseScaleMode::updateGameSize(int32_t width, int32_t height) { gameSize->set(width, height); }

void BaseScaleMode::updateDeviceSize(int32_t width, int32_t height) { deviceSize->set(width, height); }

void BaseScaleMode::updateScaleOffset() {
  // A game 1280 wide in the window, with logical width 320 and zoom 2, gives 1280 / 640 = 2.
  scale->set_x(gameSize->x / (CvxG::width * CvxG::initialZoom));
  scale->set_y(gameSize->y / (CvxG::height * CvxG::initialZoom));
  updateOffsetX();
  updateOffsetY();
}

void BaseScaleMode::updateOffsetX() {
  switch (horizontalAlign) {
    case util::CvxHorizontalAlign::LEFT: offset->set_x(0); break;
    case util::CvxHorizontalAlign::CENTER:
      // Rounded up to whole pixels: window 805 and game 800 give 3, window 800 and game 805 give
      // -2.
      offset->set_x(runtime::toInt(std::ceil((deviceSize->x - gameSize->x) * 0.5)));
      break;
    case util::CvxHorizontalAlign::RIGHT: offset->set_x(deviceSize->x - gameSize->x); break;
  }
}

void BaseScaleMode::updateOffsetY() {
  switch (verticalAlign) {
    case util::CvxVerticalAlign::TOP: offset->set_y(0); break;
    case util::CvxVerticalAlign::CENTER:
      offset->set_y(runtime::toInt(std::ceil((deviceSize->y - gameSize->y) * 0.5)));
      break;
    case util::CvxVerticalAlign::BOTTOM: offset->set_y(deviceSize->y - gameSize->y); break;
  }
}

void BaseScaleMode::updateGamePosition() {
  if (!CvxG::game) return;
  CvxG::game->set_x(offset->x);
  CvxG::game->set_y(offset->y);
}

} // namespace corvexa::system::scaleModes
