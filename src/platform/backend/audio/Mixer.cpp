/*
 * Sums voices into the blocks that mix() is asked for, while other calls start, stop and query
 * them by id. The public calls lock the mutex themselves; mixVoice and find rely on their caller
 * holding it. A voice stays in voices_ until its last pass runs out or stop removes it. A natural
 * end puts its id in completed_, a broken stream puts it in broken_, and the take calls empty
 * those queues.
 */
#include "backend/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace backend::audio {

// start refuses voices beyond this count, so adding one never reallocates while the lock is held.
Mixer::Mixer(int32_t maxVoices) : maxVoices_(maxVoices) { voices_.reserve(static_cast<size_t>(maxVoices)); }

Mixer::VoiceId Mixer::start(std::shared_ptr<const PcmBuffer> pcm, int64_t startFrame, int32_t loops,
                            float leftGain, float rightGain) {
  // A negative start counts as 0.
  const int64_t begin = std::max<int64_t>(startFrame, 0);
  // The stream's first window is decoded here, outside the lock the audio thread waits on.
  std::unique_ptr<VorbisStream> stream;
  if (pcm && pcm->streamed() && begin < pcm->frames()) stream = std::make_unique<VorbisStream>(pcm, begin);
  std::lock_guard lock(mutex_);
  if (!pcm || static_cast<int32_t>(voices_.size()) >= maxVoices_) return 0;
  const VoiceId id = nextId_++;
  if (begin >= pcm->frames()) {
    completed_.push_back(id);  // nothing to play: it ends before the next drain
    return id;
  }
  Voice voice;
  voice.id = id;
  voice.pcm = std::move(pcm);
  voice.stream = std::move(stream);
  voice.startFrame = voice.frame = begin;
  // Counts the extra passes: 2 plays the sound three times, a negative value once.
  voice.loopsLeft = std::max(loops, 0);
  voice.leftGain = leftGain;
  voice.rightGain = rightGain;
  voices_.push_back(std::move(voice));
  return id;
}

void Mixer::stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [id](const Voice& voice) { return voice.id == id; });
  std::erase(completed_, id);
  std::erase(broken_, id);
}

void Mixer::setGains(VoiceId id, float leftGain, float rightGain) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = find(id)) {
    voice->leftGain = leftGain;
    voice->rightGain = rightGain;
  }
}

Mixer::VoiceState Mixer::state(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* voice = find(id);
  if (!voice) return {};
  return {true, voice->frame, voice->leftPeak, voice->rightPeak};
}

int32_t Mixer::playingCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int32_t>(voices_.size());
}

int64_t Mixer::framesMixed() const {
  std::lock_guard lock(mutex_);
  return framesMixed_;
}

void Mixer::mix(float* out, int64_t frames) {
  std::lock_guard lock(mutex_);
  std::fill(out, out + frames * 2, 0.0f);
  for (Voice& voice : voices_) {
    // Only marked here and erased after the loop, as erasing now would invalidate the iteration.
    if ((voice.ended = mixVoice(voice, out, frames))) completed_.push_back(voice.id);
    if (voice.stream && voice.stream->broken() && !voice.brokenReported) {
      voice.brokenReported = true;
      broken_.push_back(voice.id);
    }
  }
  std::erase_if(voices_, [](const Voice& voice) { return voice.ended; });
  // Clipped once, after all voices are summed: 0.8 + 0.7 - 0.6 gives 0.9, where clipping after
  // each voice would give 0.4.
  for (int64_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  framesMixed_ += frames;
}

bool Mixer::mixVoice(Voice& voice, float* out, int64_t frames) {
  const int64_t length = voice.pcm->frames();
  float leftPeak = 0;
  float rightPeak = 0;
  // One block can span passes: with length 1000, startFrame 200, frame 900 and a loop left, 512
  // frames take 100 to the end, then 412 from frame 200, leaving frame at 612.
  for (int64_t i = 0; i < frames;) {
    if (voice.frame >= length) {
      if (voice.loopsLeft == 0) {
        voice.leftPeak = leftPeak;
        voice.rightPeak = rightPeak;
        // The rest of the block keeps what it holds, silence or the other voices.
        return true;
      }
      --voice.loopsLeft;
      voice.frame = voice.startFrame;
    }
    // The frames that follow in memory: to the end of the sound, or of a stream's window.
    int64_t run = std::min(frames - i, length - voice.frame);
    const int16_t* samples = nullptr;
    if (voice.stream) {
      int64_t buffered = 0;
      samples = voice.stream->at(voice.frame, buffered);
      // A window may end before the block does; the next turn then asks for the one at the new
      // frame.
      run = std::min(run, buffered);
    } else {
      samples = voice.pcm->samples.data() + voice.frame * 2;
    }
    for (int64_t k = 0; k < run; ++k, ++i) {
      const float left = static_cast<float>(samples[k * 2]) / PcmBuffer::kFullScale * voice.leftGain;
      const float right = static_cast<float>(samples[k * 2 + 1]) / PcmBuffer::kFullScale * voice.rightGain;
      out[i * 2] += left;
      out[i * 2 + 1] += right;
      // Taken before mix() clips the sum, so a gain above 1 can push a peak past 1.
      leftPeak = std::max(leftPeak, std::fabs(left));
      rightPeak = std::max(rightPeak, std::fabs(right));
    }
    voice.frame += run;
  }
  voice.leftPeak = leftPeak;
  voice.rightPeak = rightPeak;
  // A voice that ends exactly with the block is over now, not one block later.
  return voice.frame >= length && voice.loopsLeft == 0;
}

std::vector<Mixer::VoiceId> Mixer::takeCompleted() {
  std::lock_guard lock(mutex_);
  // Swapped out under the lock, so an id is handed over once and none queued meanwhile is lost.
  return std::exchange(completed_, {});
}

std::vector<Mixer::VoiceId> Mixer::takeBroken() {
  std::lock_guard lock(mutex_);
  return std::exchange(broken_, {});
}

// The pointer holds only while the caller keeps the lock, since mix and stop erase from voices_.
Mixer::Voice* Mixer::find(VoiceId id) {
  for (Voice& voice : voices_)
    if (voice.id == id) return &voice;
  return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
  for (const Voice& voice : voices_)
    if (voice.id == id) return &voice;
  return nullptr;
}

} // namespace backend::audio
