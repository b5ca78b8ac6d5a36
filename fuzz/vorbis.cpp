// Ogg Vorbis decoding of any bytes: a sound at the mixer's rate, or a reason. Page checksums are
// made right first, so that changed header fields (rates, channels, lengths) reach the decoder.
#include <ogg/ogg.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backend/audio/VorbisDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  for (size_t at = 0; at + 27 <= bytes.size();) {
    const size_t header = 27 + bytes[at + 26];
    if (std::memcmp(&bytes[at], "OggS", 4) != 0 || at + header > bytes.size()) {
      ++at;
      continue;
    }
    size_t body = 0;
    for (size_t i = at + 27; i < at + header; ++i) body += bytes[i];
    if (at + header + body > bytes.size()) break;
    ogg_page page{&bytes[at], static_cast<long>(header), bytes.data() + at + header, static_cast<long>(body)};
    ogg_page_checksum_set(&page);
    at += header + body;
  }
  std::string reason;
  const auto pcm = backend::audio::decodeVorbis(bytes.data(), bytes.size(), 44100, reason);
  if (!pcm && reason.empty()) std::abort();
  if (pcm && pcm->samples.size() % 2 != 0) std::abort();
  return 0;
}
