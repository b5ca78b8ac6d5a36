#pragma once
// Decoded sound ready for the mixer: interleaved stereo float frames at the
// mixer's rate, plus the length the source had before resampling.
#include <cstdint>
#include <string>
#include <vector>

namespace backend::audio {

struct PcmBuffer {
  std::vector<float> samples;  // left, right, left, right, ...
  int32_t sourceRate = 0;      // frames per second of the file
  int64_t sourceFrames = 0;    // frames in the file at its own rate
  std::string title;           // Vorbis comments TITLE and ARTIST, "" when absent
  std::string artist;

  int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

} // namespace backend::audio
