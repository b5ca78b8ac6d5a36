/*
 * Keeps the state of one playing sound: its voice number, last sampled position and peaks, volume
 * and pan. The mixer side pushes values in through _started, _sample and _ended, while stop and
 * the transform setter reach the mixer only as long as the voice number is not 0.
 */
#include "lumo/media/SoundChannel.h"

#include <algorithm>

#include "lumo/media/SoundMixer.h"
#include "lumo/media/SoundTransform.h"
#include "runtime/Make.h"

namespace lumo::media {

void SoundChannel::init() { EventDispatcher::init(); }

void SoundChannel::stop() {
  // A second stop, or one after the natural end, does nothing.
  if (voice_ == 0) return;
  SoundMixer::_stop(voice_);
  voice_ = 0;
  leftPeak_ = rightPeak_ = 0;
}

std::shared_ptr<SoundTransform> SoundChannel::get_soundTransform() const {
  return runtime::make<SoundTransform>(volume_, pan_);
}

void SoundChannel::set_soundTransform(const std::shared_ptr<SoundTransform>& transform) {
  if (!transform) return;
  volume_ = transform->volume;
  pan_ = transform->pan;
  // Without a voice the values are still stored, and the getter returns them.
  if (voice_ != 0) SoundMixer::_applyTransform(voice_, *transform);
}

void SoundChannel::_started(uint64_t voice, double startMs, const std::shared_ptr<SoundTransform>& transform) {
  voice_ = voice;
  position_ = startMs;
  leftPeak_ = rightPeak_ = 0;
  volume_ = transform->volume;
  pan_ = transform->pan;
}

void SoundChannel::_sample(double positionMs, double leftPeak, double rightPeak) {
  position_ = positionMs;
  leftPeak_ = std::min(leftPeak, 1.0);
  rightPeak_ = std::min(rightPeak, 1.0);
}

void SoundChannel::_ended(double positionMs) {
  voice_ = 0;
  position_ = positionMs;
  leftPeak_ = rightPeak_ = 0;
}

} // namespace lumo::media
