/*
 * Places the sprite inside the margin and adds a generated graphic, as large as sprite and margins
 * together, that widens the group and carries the outline.
 */
#include "game/ui/Button.h"

#include <cmath>

#include "corvexa/util/CvxSpriteUtil.h"
#include "runtime/Number.h"

namespace game::ui {

void Button::init(const std::shared_ptr<corvexa::CvxSprite>& spr, const Callback& callback, bool border) {
  BasicButton::init(spr, callback);
  spr->set_x(MARGIN);
  spr->set_y(MARGIN);
  auto backing = runtime::make<corvexa::CvxSprite>(0, 0);
  // Rounded up so that a fraction never cuts the margin: a sprite 100.5 wide gives ceil(140.5) =
  // 141.
  const int32_t width = runtime::toInt(std::ceil(spr->get_width() + 2 * MARGIN));
  const int32_t height = runtime::toInt(std::ceil(spr->get_height() + 2 * MARGIN));
  backing->makeGraphic(width, height, 0x00000000, true);  // its own pixels: the outline goes into them
  add(backing);
  if (border) {
    corvexa::util::LineStyleRecord outline;
    outline.color = 0xFFFFFFFF;
    outline.thickness = 20;
    corvexa::util::CvxSpriteUtil::drawRect(backing, 0, 0, backing->get_width(), backing->get_height(), 0x00000000,
                                           &outline);
  }
}

} // namespace game::ui
