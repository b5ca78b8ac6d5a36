#pragma once
// The game's polling of the mouse's left button and world position, once per step after the
// input managers have run, so every widget sees the same button state in a step.
#include "corvexa/math/CvxPoint.h"
#include "corvexa/math/CvxRect.h"
#include "game/ui/Interaction.h"

namespace game::ui {

class InteractionUtils {
public:
  InteractionUtils() = delete;

  // The mouse's world position in whole pixels, in a new point from the pool; the caller owns it.
  static corvexa::math::CvxPoint::Ptr clickPoint();
  // The left button is down (pressed or just pressed).
  static bool isHeld();
  // Takes over rect: it goes back to the pool before the call returns. All four edges count as inside.
  static Interaction wasClicked(const corvexa::math::CvxRect::Ptr& rect);
};

} // namespace game::ui
