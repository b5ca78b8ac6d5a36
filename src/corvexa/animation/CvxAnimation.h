#pragma once
// A list of frame indices played at a frame rate, forwards or backwards,
// looped or once, with optional flips. Only the controller's current
// animation changes the sprite; the others keep their own state.
#include <cstdint>
#include <memory>

#include "corvexa/animation/CvxBaseAnimation.h"
#include "runtime/Array.h"

namespace corvexa::animation {

class CvxAnimation : public CvxBaseAnimation {
  friend runtime::Access;

protected:
  CvxAnimation() = default;

public:
  using Frames = runtime::Array<int32_t>;

  double delay = 0;       // seconds per frame; 0 for a frame rate of 0 or less
  bool finished = true;   // ended, stopped or never played
  bool paused = true;
  bool looped = true;     // restarts at position 0 (backwards: at the last position)
  bool reversed = false;
  bool flipX = false;
  bool flipY = false;
  std::shared_ptr<Frames> frames;  // reads outside give 0; none after destroy

  void init(const std::shared_ptr<CvxAnimationController>& parent, std::optional<std::string> name, Frames frames,
            double frameRate = 0, bool looped = true, bool flipX = false, bool flipY = false);

  // Resumes a running animation asked for in its direction; otherwise restarts at
  // startFrame (a negative one: a random position).
  void play(bool force = false, bool reversed = false, int32_t startFrame = 0);
  void stop();  // finished and paused; the frame stays
  void update(double elapsed);

  double get_frameRate() const { return frameRate; }
  double set_frameRate(double value);
  int32_t get_curFrame() const { return curFrame; }
  // Shows the frame at a position; a step past the end of a play-once animation
  // finishes it there and reports the finish once. Answers the position given.
  int32_t set_curFrame(int32_t position);
  int32_t numFrames() const { return frames ? frames->length() : 0; }

  void destroy() override;

  // State below is read by tests and friends; not part of the interface.
  double _frameTimer = 0;          // seconds gathered towards the next step

private:
  double frameRate = 0;  // frames per second
  int32_t curFrame = 0;  // position in frames of the frame shown

  void reportFinish();  // the controller's finish callback, when set
};

} // namespace corvexa::animation
