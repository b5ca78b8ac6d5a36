/*
 * Stores the press data as given and takes the end tick from the running game, so CvxG::game must
 * be set before a swipe is made.
 */
#include "corvexa/input/CvxSwipe.h"

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"

namespace corvexa::input {

void CvxSwipe::init(int32_t ID, std::shared_ptr<math::CvxPoint> startPosition,
                    std::shared_ptr<math::CvxPoint> endPosition, int32_t startTimeInTicks) {
  this->ID = ID;
  this->startPosition = std::move(startPosition);
  this->endPosition = std::move(endPosition);
  _startTimeInTicks = startTimeInTicks;
  _endTimeInTicks = CvxG::game->ticks;
}

} // namespace corvexa::input
