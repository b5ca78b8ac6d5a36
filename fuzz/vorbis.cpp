// Ogg Vorbis decoding of any bytes: a sound at the mixer's rate, or a reason. Page checksums are
// made right first, so that changed header fields (rates, channels, lengths) reach the decoder.
// The title and artist the file names are well-formed UTF-8 whatever its bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "OggPages.h"
#include "backend/audio/VorbisDecoder.h"
#include "runtime/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes = fuzz::withOggChecksums(data, size);
  std::string reason;
  const auto pcm = backend::audio::decodeVorbis(bytes.data(), bytes.size(), 44100, reason);
  if (!pcm && reason.empty()) std::abort();
  if (pcm && pcm->samples.size() % 2 != 0) std::abort();
  if (pcm && !(runtime::utf16::isWellFormedUtf8(pcm->title) && runtime::utf16::isWellFormedUtf8(pcm->artist)))
    std::abort();
  return 0;
}
