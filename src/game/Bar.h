#pragma once
// The level progress bar: a framed background with a translucent red fill in front that shows
// the progress in whole thirteenths, from one thirteenth at 0 to fourteen at 1.
#include "corvexa/CvxSprite.h"
#include "corvexa/group/CvxTypedSpriteGroup.h"

namespace game {

class Bar : public corvexa::group::CvxTypedSpriteGroup<corvexa::CvxSprite> {
  friend runtime::Access;

protected:
  Bar() = default;

public:
  static constexpr const char* IMAGE = "assets/images/bar_back.png";
  static constexpr int32_t FILL_WIDTH = 313;
  static constexpr int32_t FILL_HEIGHT = 25;
  static constexpr uint32_t FILL_COLOR = 0xA0BE0000;

  std::shared_ptr<corvexa::CvxSprite> back;
  std::shared_ptr<corvexa::CvxSprite> front;

  void init(double x, double y);

  double get_progress() const { return progress_; }
  double set_progress(double value);

private:
  double progress_ = 0;
};

} // namespace game
