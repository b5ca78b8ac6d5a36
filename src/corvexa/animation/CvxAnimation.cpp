/*
 * Turns elapsed time into positions in a frame list. While running, update gathers time and steps
 * through set_curFrame, which settles the position, passes the frame index to the base class and
 * ends a play-once run. play has to set the direction and the finished flag before it calls
 * set_curFrame, because that method reads both.
 */
#include "corvexa/animation/CvxAnimation.h"

#include <algorithm>

#include "corvexa/CvxG.h"
#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/math/CvxRandom.h"
#include "runtime/Exception.h"

namespace corvexa::animation {

namespace {
int32_t randomPosition(int32_t last) {
  if (!CvxG::random) runtime::throwNullAccess();
  return CvxG::random->int_(0, last);
}
} // namespace

void CvxAnimation::init(const std::shared_ptr<CvxAnimationController>& parent, std::optional<std::string> name,
                        Frames frames, double frameRate, bool looped, bool flipX, bool flipY) {
  CvxBaseAnimation::init(parent, std::move(name));
  set_frameRate(frameRate);
  this->frames = std::make_shared<Frames>(std::move(frames));
  this->looped = looped;
  this->flipX = flipX;
  this->flipY = flipY;
}

double CvxAnimation::set_frameRate(double value) {
  delay = 0;
  frameRate = value;
  if (value > 0) delay = 1.0 / value;
  return value;
}

void CvxAnimation::reportFinish() {
  if (auto controller = parent.lock(); controller && controller->finishCallback) controller->finishCallback(name);
}

void CvxAnimation::play(bool force, bool reversed, int32_t startFrame) {
  paused = false;
  // A running animation keeps its position and timer here; clearing paused above is all that
  // resuming takes.
  if (!force && !finished && reversed == this->reversed) {
    finished = false;
    return;
  }
  this->reversed = reversed;
  _frameTimer = 0;
  finished = delay == 0;
  const int32_t last = numFrames() - 1;
  int32_t position;
  if (startFrame < 0) {
    position = randomPosition(last);
  } else {
    position = std::min(startFrame, last);
    // Backwards, startFrame counts from the end: with 4 frames, 1 becomes position 2.
    if (reversed) position = last - position;
  }
  set_curFrame(position);
  // Reached only by a frame rate of 0 or less: it ends as it starts.
  if (finished) reportFinish();
}

void CvxAnimation::stop() {
  finished = true;
  paused = true;
}

int32_t CvxAnimation::set_curFrame(int32_t position) {
  const int32_t last = numFrames() - 1;
  // Measured in the playing direction, so one test catches both ends: backwards through 4 frames,
  // position -1 gives progress 4, past the last 3.
  const int32_t progress = reversed ? last - position : position;
  bool endsNow = false;
  if (progress < 0) {
    curFrame = randomPosition(last);
  } else if (!looped && progress > last) {
    endsNow = !finished;
    finished = true;
    curFrame = reversed ? 0 : last;
  } else {
    curFrame = position;
  }
  // The sprite gets its frame before the finish callback runs, so an animation started from that
  // callback is not overwritten.
  set_curIndex(frames ? frames->get(curFrame) : 0);
  // Only the step that ends the animation reports it; later calls while it is finished do not.
  if (endsNow) reportFinish();
  return position;
}

void CvxAnimation::update(double elapsed) {
  if (delay == 0 || finished || paused) return;
  _frameTimer += elapsed;
  // A long elapsed takes several steps: a delay of 0.1 with 0.25 gathered makes two and leaves
  // 0.05.
  while (_frameTimer > delay && !finished) {
    _frameTimer -= delay;
    const int32_t last = numFrames() - 1;
    if (reversed) {
      if (looped && curFrame == 0) set_curFrame(last);
      else set_curFrame(curFrame - 1);
    } else {
      if (looped && curFrame == last) set_curFrame(0);
      else set_curFrame(curFrame + 1);
    }
  }
}

void CvxAnimation::destroy() {
  frames = nullptr;
  name = std::nullopt;
  CvxBaseAnimation::destroy();
}

} // namespace corvexa::animation
