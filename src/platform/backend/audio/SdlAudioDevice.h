#pragma once
// The SDL audio output that pulls blocks from a Mixer on SDL's audio thread:
// 44100 Hz stereo float, 1024-frame blocks. Opened on request; when SDL has
// no audio device, open() says why and the caller runs without one.
#include <cstdint>
#include <string>

namespace backend::audio {

class Mixer;

class SdlAudioDevice {
public:
  explicit SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Starts the audio subsystem and the device and unpauses it; false and why on failure.
  bool open(std::string& reason);
  bool isOpen() const { return device_ != 0; }
  // Pauses or resumes the pull of blocks (a paused device plays silence).
  void setPaused(bool paused);
  void close();

private:
  static void fill(void* self, uint8_t* stream, int bytes);

  Mixer& mixer_;
  uint32_t device_ = 0;
};

} // namespace backend::audio
