/*
 * Builds the bar's two layers and shows progress by stretching the front one sideways.
 */
#include "game/Bar.h"

#include <cmath>

#include "runtime/Number.h"

namespace game {

void Bar::init(double x, double y) {
  CvxTypedSpriteGroup::init(x, y, 0);
  back = runtime::make<corvexa::CvxSprite>(0, 0, std::string(IMAGE));
  add(back);
  front = runtime::make<corvexa::CvxSprite>(48, 48);
  front->makeGraphic(FILL_WIDTH, FILL_HEIGHT, FILL_COLOR);
  front->origin->set_x(0);  // grows from its left edge
  front->scale->set(0, 1);
  add(front);
}

double Bar::set_progress(double value) {
  constexpr double thirteenth = 1.0 / 13;
  // Rounds to the nearest step: 0.3 is 3.9 thirteenths, so 4 steps and a scale of 5/13.
  const int32_t steps = runtime::toInt(std::floor(value / thirteenth + 0.5));
  front->scale->set(steps * thirteenth + thirteenth, 1);
  progress_ = value;
  return value;
}

} // namespace game
