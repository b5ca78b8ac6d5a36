/*
 * Follows one mouse button: stage events call press() or release(), and update() then notes where
 * and when a press began and records a swipe on release.
 */
#include "corvexa/input/mouse/CvxMouseButton.h"

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/input/CvxSwipe.h"
#include "corvexa/input/mouse/CvxMouse.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "runtime/Make.h"

namespace corvexa::input::mouse {

void CvxMouseButton::init(int32_t ID) {
  justPressedPosition = math::CvxPoint::get(0, 0);
  CvxInput::init(ID);
}

void CvxMouseButton::update() {
  // The base update comes first because the tests below read the state it leaves in current.
  CvxInput::update();
  std::shared_ptr<CvxMouse> mouse = CvxG::get_mouse();
  if (!mouse) return;
  if (current == JUST_PRESSED) {
    if (justPressedPosition) justPressedPosition->set(mouse->screenX, mouse->screenY);
    // Without a game the press is stamped with tick 0.
    justPressedTimeInTicks = CvxG::game ? CvxG::game->ticks : 0;
  } else if (current == JUST_RELEASED) {
    CvxG::swipes->push(runtime::make<CvxSwipe>(ID, justPressedPosition, mouse->getScreenPosition(nullptr, math::CvxPoint::get(0, 0)),
                                               justPressedTimeInTicks));
  }
}

// Events are ignored while the mouse is missing or disabled, and onUp() follows the same rule.
void CvxMouseButton::onDown(lumo::events::Event&) {
  std::shared_ptr<CvxMouse> mouse = CvxG::get_mouse();
  if (mouse && mouse->enabled) press();
}

void CvxMouseButton::onUp(lumo::events::Event&) {
  std::shared_ptr<CvxMouse> mouse = CvxG::get_mouse();
  if (mouse && mouse->enabled) release();
}

void CvxMouseButton::destroy() { justPressedPosition = util::CvxDestroyUtil::put(justPressedPosition); }

} // namespace corvexa::input::mouse
