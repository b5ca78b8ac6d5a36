#pragma once
// Sound ready for the mixer: interleaved stereo frames at the mixer's rate, kept as 16-bit
// samples (full scale 32768; half the memory of floats, a minute of music is 10.6 MB), plus the
// length the source had before resampling. A streamed sound keeps its Ogg data instead, which
// each voice decodes as it plays (VorbisStream), and its length in frames.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace backend::audio {

struct PcmBuffer {
  static constexpr float kFullScale = 32768.0f;

  std::vector<int16_t> samples;  // left, right, left, right, ...; empty when streamed
  std::shared_ptr<const std::vector<uint8_t>> encoded;  // the Ogg data of a streamed sound
  int64_t streamedFrames = 0;
  int32_t sourceRate = 0;        // frames per second of the file
  int64_t sourceFrames = 0;      // frames in the file at its own rate
  std::string title;             // Vorbis comments TITLE and ARTIST, "" when absent
  std::string artist;

  bool streamed() const { return encoded != nullptr; }
  int64_t frames() const { return streamed() ? streamedFrames : static_cast<int64_t>(samples.size() / 2); }
  float sample(size_t index) const { return static_cast<float>(samples[index]) / kFullScale; }
  // One frame: each side rounded to the nearest step and clipped to [-1, 32767/32768]; NaN is 0.
  void append(float left, float right) {
    samples.push_back(quantize(left));
    samples.push_back(quantize(right));
  }

  static int16_t quantize(float value) {
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::lrint(std::clamp(value * kFullScale, -kFullScale, kFullScale - 1)));
  }
};

} // namespace backend::audio
