#pragma once
// Ogg Vorbis files of synthesised sound; the same samples give the same bytes.
#include <cstdint>
#include <vector>

namespace media {

struct Pcm {
  int channels;
  int rate;                   // samples per second and channel
  std::vector<float> samples; // interleaved, from -1 to 1
};

// Variable bit rate at the given quality (-0.1 to 1); serial names the one logical stream.
std::vector<uint8_t> encodeOgg(const Pcm& pcm, float quality, uint32_t serial);

} // namespace media
