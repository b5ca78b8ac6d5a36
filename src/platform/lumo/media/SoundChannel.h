#pragma once
// One playing sound. Its position and peaks are sampled once per tick of the
// loop; "soundComplete" is dispatched on it at the natural end, between
// frames on the main thread.
#include <cstdint>
#include <memory>

#include "lumo/events/EventDispatcher.h"

namespace lumo::media {

class SoundTransform;

class SoundChannel : public events::EventDispatcher {
  friend runtime::Access;

protected:
  SoundChannel() = default;

public:
  void init();

  double get_position() const { return position_; }  // ms from the sound's start, start time included
  void stop();                                        // silent at once, no event
  std::shared_ptr<SoundTransform> get_soundTransform() const;
  void set_soundTransform(const std::shared_ptr<SoundTransform>& transform);  // applies at once
  double get_leftPeak() const { return leftPeak_; }   // 0 … 1 of the last mixed block, after volume
  double get_rightPeak() const { return rightPeak_; }

  // State below is read by tests and friends; not part of the interface.
  // The mixer's side, used by Sound and SoundMixer.
  void _started(uint64_t voice, double startMs, const std::shared_ptr<SoundTransform>& transform);
  uint64_t _voice() const { return voice_; }
  void _sample(double positionMs, double leftPeak, double rightPeak);
  void _ended(double positionMs);

private:
  uint64_t voice_ = 0;  // 0 once stopped or ended
  double position_ = 0;
  double leftPeak_ = 0;
  double rightPeak_ = 0;
  double volume_ = 1;  // a copy: later changes to a transform reach the channel only through the setter
  double pan_ = 0;
};

} // namespace lumo::media
