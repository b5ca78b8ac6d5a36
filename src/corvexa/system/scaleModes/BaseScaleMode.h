#pragma once
// Fits the game's logical screen into the window: the size the game takes
// there, the logical-to-window factor and the game's position. The base
// stretches the game over the whole window.
#include <cstdint>

#include "corvexa/math/CvxPoint.h"
#include "corvexa/util/CvxHorizontalAlign.h"
#include "corvexa/util/CvxVerticalAlign.h"
#include "runtime/Object.h"

namespace corvexa::system::scaleModes {

class BaseScaleMode : public runtime::Object {
  friend runtime::Access;

protected:
  BaseScaleMode() = default;

public:
  math::CvxPoint::Ptr deviceSize;  // the window, as last measured
  math::CvxPoint::Ptr gameSize;    // what the game takes of it, in window pixels
  math::CvxPoint::Ptr scale;       // window pixels per logical pixel
  math::CvxPoint::Ptr offset;      // the game's top-left corner in the window; negative when cropped
  util::CvxHorizontalAlign horizontalAlign = util::CvxHorizontalAlign::CENTER;
  util::CvxVerticalAlign verticalAlign = util::CvxVerticalAlign::CENTER;

  void init();

  // Restores the logical size, then measures and moves the game object.
  void onMeasure(int32_t width, int32_t height);
  virtual void updateGameSize(int32_t width, int32_t height);
  void updateDeviceSize(int32_t width, int32_t height);
  void updateScaleOffset();
  void updateOffsetX();  // centred: the odd pixel goes to the right
  void updateOffsetY();  // centred: the odd pixel goes to the bottom
  void updateGamePosition();
};

} // namespace corvexa::system::scaleModes
