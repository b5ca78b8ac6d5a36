#pragma once
// The software mixer: up to a fixed number of voices, each a decoded sound
// with a start frame, a loop count and left and right gains, summed into an
// interleaved stereo float block and clipped to [-1, 1]. It needs no device:
// the audio callback, or the main thread when there is no device, calls
// mix(). A voice that reaches its natural end leaves its id in a queue that
// the main thread drains; stopping a voice reports nothing. A streamed sound
// is decoded by its voice as it is mixed. Thread-safe behind one mutex.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "backend/audio/PcmBuffer.h"
#include "backend/audio/VorbisStream.h"

namespace backend::audio {

class Mixer {
public:
  static constexpr int32_t kRate = 44100;
  static constexpr int32_t kMaxVoices = 32;

  using VoiceId = uint64_t;  // never reused; 0 is no voice

  struct VoiceState {
    bool playing = false;  // false once ended or stopped
    int64_t frame = 0;     // frames from the sound's start
    float leftPeak = 0;    // of the last mixed block, after the gains
    float rightPeak = 0;
  };

  explicit Mixer(int32_t maxVoices = kMaxVoices);

  // Starts a voice at startFrame; loops more passes follow, each from startFrame. A start at or past the
  // end completes at once. 0 when every voice is taken.
  VoiceId start(std::shared_ptr<const PcmBuffer> pcm, int64_t startFrame, int32_t loops, float leftGain,
                float rightGain);
  void stop(VoiceId id);  // silent at once; a completion not yet drained is dropped too
  void setGains(VoiceId id, float leftGain, float rightGain);
  VoiceState state(VoiceId id) const;
  int32_t playingCount() const;

  // Overwrites frames stereo frames of out with the sum of the voices.
  void mix(float* out, int64_t frames);
  int64_t framesMixed() const;  // since construction

  // The voices that ended by themselves since the last call, in the order they ended.
  std::vector<VoiceId> takeCompleted();
  // The voices whose streamed data broke off since the last call (they play on in silence).
  std::vector<VoiceId> takeBroken();

private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const PcmBuffer> pcm;
    std::unique_ptr<VorbisStream> stream;  // for a streamed sound
    bool brokenReported = false;
    int64_t startFrame = 0;
    int64_t frame = 0;
    int32_t loopsLeft = 0;
    float leftGain = 0;
    float rightGain = 0;
    float leftPeak = 0;
    float rightPeak = 0;
    bool ended = false;
  };
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;
  // Adds one voice into out; true when it reached its natural end.
  bool mixVoice(Voice& voice, float* out, int64_t frames);

  mutable std::mutex mutex_;
  int32_t maxVoices_;
  std::vector<Voice> voices_;
  std::vector<VoiceId> completed_;
  std::vector<VoiceId> broken_;
  VoiceId nextId_ = 1;
  int64_t framesMixed_ = 0;
};

} // namespace backend::audio
