/*
 * Matches one window axis exactly and derives the other from the logical aspect ratio, rounded
 * down to whole pixels.
 */
#include "corvexa/system/scaleModes/RatioScaleMode.h"

#include <cmath>

#include "corvexa/CvxG.h"
#include "runtime/Number.h"

namespace corvexa::system::scaleModes {

void RatioScaleMode::init(bool fillScreen) {
  BaseScaleMode::init();
  this->fillScreen = fillScreen;
}

void RatioScaleMode::updateGameSize(int32_t width, int32_t height) {
  double ratio = static_cast<double>(CvxG::width) / CvxG::height;
  double windowRatio = static_cast<double>(width) / height;
  bool fitWidth = ratio > windowRatio;  // false when either is NaN
  // Logical 320x160 in an 800x600 window fits the width and gives 800x400; flipped, it fits the
  // height and gives 1200x600.
  if (fillScreen) fitWidth = !fitWidth;
  if (fitWidth) {
    gameSize->set_x(width);
    gameSize->set_y(runtime::toInt(std::floor(gameSize->x / ratio)));
  } else {
    gameSize->set_y(height);
    gameSize->set_x(runtime::toInt(std::floor(ratio * gameSize->y)));
  }
}

} // namespace corvexa::system::scaleModes
