// Ogg Vorbis decoding of any bytes: a sound at the mixer's rate, or a reason.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "backend/audio/VorbisDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string reason;
  const auto pcm = backend::audio::decodeVorbis(data, size, 44100, reason);
  if (!pcm && reason.empty()) std::abort();
  if (pcm && pcm->samples.size() % 2 != 0) std::abort();
  return 0;
}
