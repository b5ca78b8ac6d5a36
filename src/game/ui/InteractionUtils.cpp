/*
 * Polls the mouse and keeps no state: wasClicked tests clickPoint against a rectangle and reads
 * the button only when the point is inside.
 */
#include "game/ui/InteractionUtils.h"

#include "corvexa/CvxG.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/mouse/CvxMouse.h"
#include "corvexa/input/mouse/CvxMouseButton.h"
#include "corvexa/math/CvxMath.h"
#include "corvexa/util/CvxDestroyUtil.h"

namespace game::ui {

using corvexa::CvxG;
using corvexa::input::CvxInput;

corvexa::math::CvxPoint::Ptr InteractionUtils::clickPoint() { return CvxG::get_mouse()->getPosition(); }

bool InteractionUtils::isHeld() {
  const int32_t state = CvxG::get_mouse()->_leftButton->current;
  return state == CvxInput::PRESSED || state == CvxInput::JUST_PRESSED;
}

Interaction InteractionUtils::wasClicked(const corvexa::math::CvxRect::Ptr& rect) {
  const auto point = clickPoint();
  const bool inside = corvexa::math::CvxMath::pointInCvxRect(point->x, point->y, rect);
  // Both are handed back before the early return, so the outside case releases them too; neither
  // may be read after this.
  point->putIfWeak();
  corvexa::util::CvxDestroyUtil::put(rect);
  if (!inside) return Interaction::NONE;
  // Only the release is tested, so a press that began elsewhere and ends here is a CLICK too.
  return CvxG::get_mouse()->_leftButton->current == CvxInput::JUST_RELEASED ? Interaction::CLICK : Interaction::OVER;
}

} // namespace game::ui
