#pragma once
// Small PNG and Ogg Vorbis readers for checking resource bytes in tests.
#include <cstdint>
#include <optional>
#include <vector>

namespace resources_test {

struct Picture {
  int width;
  int height;
  int bitDepth;   // from the header
  int colourType; // from the header: 6 is RGBA
  std::vector<uint8_t> rgba;

  const uint8_t* at(int x, int y) const { return &rgba[static_cast<size_t>((y * width + x) * 4)]; }
};

struct Audio {
  int channels;
  long rate;
  int64_t frames;             // samples per channel
  std::vector<float> samples; // interleaved
};

std::optional<Picture> decodePng(const std::vector<uint8_t>& bytes);
std::optional<Audio> decodeOgg(const std::vector<uint8_t>& bytes);

} // namespace resources_test
