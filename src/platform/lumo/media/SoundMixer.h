#pragma once
// The process's sound output: one mixer (44100 Hz stereo float, at most 32
// channels) and the audio device it plays through, opened on the first play.
// Without a device the layer says so once on standard error and mixes into
// nothing, clocked by the loop's ticks, so positions still advance and
// "soundComplete" still arrives. Everything here runs on the main thread;
// only the mixer itself is shared with the audio thread.
#include <cstdint>
#include <memory>
#include <string>

namespace backend::audio {
class Mixer;
struct PcmBuffer;
} // namespace backend::audio

namespace lumo::events {
class EventDispatcher;
} // namespace lumo::events

namespace lumo::media {

class SoundChannel;
class SoundTransform;

class SoundMixer {
public:
  // Stops every channel at once, without events.
  static void stopAll();

  // State below is read by tests and friends; not part of the interface.
  // Plays pcm on the channel from startMs; false when every channel is in use.
  static bool _play(const std::shared_ptr<SoundChannel>& channel, std::shared_ptr<const backend::audio::PcmBuffer> pcm,
                     double startMs, int32_t loops, const SoundTransform& transform);
  static void _stop(uint64_t voice);
  static void _applyTransform(uint64_t voice, const SoundTransform& transform);
  // An event for the next tick (a finished load).
  static void _queueEvent(const std::shared_ptr<events::EventDispatcher>& target, const std::string& type);
  // Tick step 1: samples positions and peaks, then dispatches "soundComplete" and queued events.
  static void _deliverEvents();
  static bool _hasDevice();  // false until a play has opened one
  static backend::audio::Mixer& _mixer();
};

} // namespace lumo::media
