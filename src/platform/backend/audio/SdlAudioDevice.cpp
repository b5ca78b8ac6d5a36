#include "backend/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "backend/audio/AlsaMessages.h"
#include "backend/audio/Mixer.h"
#include "runtime/HeldStandardError.h"

namespace backend::audio {

SdlAudioDevice::~SdlAudioDevice() { close(); }

namespace {
// libpulse writes its own complaints to standard error (a HOME it cannot write to gives one);
// held like ALSA's, a failed open names the last.
std::string failure(const HeldAlsaMessages& alsa, runtime::HeldStandardError& libraryLines) {
  std::string reason = SDL_GetError();
  if (!alsa.last().empty()) reason += "; ALSA: " + alsa.last();
  const auto lines = libraryLines.release();
  if (!lines.empty()) reason += "; " + lines.back();
  return reason;
}
} // namespace

bool SdlAudioDevice::open(std::string& reason) {
  if (device_ != 0) return true;
  const HeldAlsaMessages alsa;
  runtime::HeldStandardError libraryLines;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = failure(alsa, libraryLines);
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = Mixer::kRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = &SdlAudioDevice::fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the hardware wants, so the mixer's rate always holds.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    reason = failure(alsa, libraryLines);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  libraryLines.release();  // after a good open they were only the probe's
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::setPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::fill(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  device->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

} // namespace backend::audio
