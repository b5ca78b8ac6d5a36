/*
 * Links sound channels to the backend mixer and turns its results back into events. One shared
 * Output holds the mixer, the device and the tables of playing voices and queued events. _play
 * enters a channel in the table; _deliverEvents takes finished voices out, samples the others and
 * dispatches events last. When no device opens, the clock drives the mixer instead, through
 * catchUp.
 */
#include "lumo/media/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "backend/audio/Mixer.h"
#include "backend/audio/SdlAudioDevice.h"
#include "kiln/Clock.h"
#include "lumo/events/Event.h"
#include "lumo/media/SoundChannel.h"
#include "lumo/media/SoundTransform.h"
#include "runtime/Make.h"
#include "runtime/Number.h"
#include "runtime/Warning.h"

namespace lumo::media {

namespace {

using backend::audio::Mixer;

// Without a device a long stall advances sounds by at most this much per tick.
constexpr double kMaxSilentCatchUpMs = 10000;

// Table entry for one voice; endMs is the length of the whole sound, the least position reported
// at its natural end.
struct Playing {
  std::shared_ptr<SoundChannel> channel;  // kept while it plays, even when the caller drops it
  double endMs = 0;
};

struct Output {
  Mixer mixer;
  backend::audio::SdlAudioDevice device{mixer};  // declared after the mixer: closed before it goes
  bool opened = false;  // a device was asked for
  bool silent = false;  // none could be had: the ticks clock the mixer
  double silentLastMs = 0;
  // The fraction of a frame left by the last catch-up, so that rounding losses do not add up.
  double silentOwedFrames = 0;
  std::vector<float> scratch;
  std::map<uint64_t, Playing> playing;
  std::vector<std::pair<std::shared_ptr<events::EventDispatcher>, std::string>> queued;
};

Output& output() {
  // Built on the first call; asking for a device waits until openOnce.
  static Output state;
  return state;
}

void openOnce(Output& out) {
  if (out.opened) return;
  // Set before the attempt, so a failed open is not repeated and warns once.
  out.opened = true;
  std::string reason;
  if (out.device.open(reason)) return;
  runtime::warn(runtime::WarningArea::LumoMedia, "no audio device (" + reason + "); sounds play silently");
  out.silent = true;
  // Silent time counts from here; left at 0, the first catch-up would also mix time from before
  // the sound.
  out.silentLastMs = kiln::Clock::nowMs();
}

// Mixes into nothing for the time since the last call, so silent sounds keep time.
void catchUp(Output& out) {
  if (!out.silent) return;
  const double now = kiln::Clock::nowMs();
  // The lower bound keeps a clock that steps back from owing negative time.
  const double elapsed = std::clamp(now - out.silentLastMs, 0.0, kMaxSilentCatchUpMs);
  out.silentLastMs = now;
  // If kRate were 44100, 16 ms would owe 705.6 frames: 705 are mixed now and 0.6 waits for the
  // next call.
  out.silentOwedFrames += elapsed * Mixer::kRate / 1000;
  const double whole = std::floor(out.silentOwedFrames);
  out.silentOwedFrames -= whole;
  int32_t frames = runtime::toInt(whole);
  constexpr int32_t kBlock = 1024;
  out.scratch.resize(kBlock * 2);
  // Mixes in blocks that fit the scratch buffer: 2500 frames go as 1024, 1024 and 452.
  while (frames > 0) {
    const int32_t block = std::min(frames, kBlock);
    out.mixer.mix(out.scratch.data(), block);
    frames -= block;
  }
}

double framesToMs(int64_t frames) { return static_cast<double>(frames) * 1000 / Mixer::kRate; }

} // namespace

void SoundMixer::stopAll() {
  Output& out = output();
  for (auto& [voice, entry] : out.playing) {
    out.mixer.stop(voice);
    // Calling the channel's own stop here would erase entries from the table being walked. The
    // position stays at the last sample, and no "soundComplete" is sent.
    entry.channel->_ended(entry.channel->get_position());
  }
  out.playing.clear();
  // Load events still waiting in the queue are discarded too.
  out.queued.clear();
}

bool SoundMixer::_play(const std::shared_ptr<SoundChannel>& channel,
                        std::shared_ptr<const backend::audio::PcmBuffer> pcm, double startMs, int32_t loops,
                        const SoundTransform& transform) {
  Output& out = output();
  openOnce(out);
  catchUp(out);  // a silent sound starts now, not at the last tick
  // Negative and NaN start times both become 0.
  const double start = startMs > 0 ? startMs : 0;
  const int32_t startFrame = runtime::toInt(std::floor(start * Mixer::kRate / 1000));
  // Read before the next line gives pcm away.
  const double endMs = framesToMs(pcm->frames());
  const uint64_t voice = out.mixer.start(std::move(pcm), startFrame, loops, transform.leftGain(), transform.rightGain());
  // Nothing has been recorded yet, so a refused voice leaves nothing to undo.
  if (voice == 0) return false;
  out.playing[voice] = {channel, endMs};
  channel->_started(voice, start, runtime::make<SoundTransform>(transform.volume, transform.pan));
  return true;
}

void SoundMixer::_stop(uint64_t voice) {
  Output& out = output();
  out.mixer.stop(voice);
  // With the entry gone, _deliverEvents skips a completion the mixer may still report for this
  // voice.
  out.playing.erase(voice);
}

void SoundMixer::_applyTransform(uint64_t voice, const SoundTransform& transform) {
  output().mixer.setGains(voice, transform.leftGain(), transform.rightGain());
}

void SoundMixer::_queueEvent(const std::shared_ptr<events::EventDispatcher>& target, const std::string& type) {
  output().queued.emplace_back(target, type);
}

void SoundMixer::_deliverEvents() {
  Output& out = output();
  catchUp(out);
  std::vector<std::shared_ptr<SoundChannel>> completed;
  for (uint64_t voice : out.mixer.takeCompleted()) {
    auto at = out.playing.find(voice);
    if (at == out.playing.end()) continue;
    // The last sample may lie before the end, so the position is raised to the full length, but
    // not lowered.
    at->second.channel->_ended(std::max(at->second.endMs, at->second.channel->get_position()));
    // Moved to the local list before the erase, so the channel survives until its event is
    // dispatched.
    completed.push_back(std::move(at->second.channel));
    out.playing.erase(at);
  }
  for (size_t broken = out.mixer.takeBroken().size(); broken > 0; --broken)
    runtime::warn(runtime::WarningArea::LumoMedia, "a streamed sound's data breaks off while it plays: silence follows");
  for (auto& [voice, entry] : out.playing) {
    const Mixer::VoiceState state = out.mixer.state(voice);
    // A voice that no longer plays keeps its last sampled values here.
    if (state.playing) entry.channel->_sample(framesToMs(state.frame), state.leftPeak, state.rightPeak);
  }
  // Listeners may play, stop or load: they work on the live tables, these lists are ours.
  auto queued = std::move(out.queued);
  // A moved-from vector is valid but not guaranteed empty. Cleared, it collects what listeners
  // queue now for the next call.
  out.queued.clear();
  // The ended channels already have voice 0, so a listener calling stop on one changes nothing.
  for (const auto& channel : completed)
    channel->dispatchEvent(runtime::make<events::Event>(events::Event::SOUND_COMPLETE));
  for (const auto& [target, type] : queued) target->dispatchEvent(runtime::make<events::Event>(type));
}

// Reports the current state only; asking does not open a device.
bool SoundMixer::_hasDevice() { return output().device.isOpen(); }

backend::audio::Mixer& SoundMixer::_mixer() { return output().mixer; }

} // namespace lumo::media
