/*
 * Checks how floats become 16-bit samples in a PCM buffer and how they read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "backend/audio/PcmBuffer.h"

namespace {

using backend::audio::PcmBuffer;

TEST(PcmBuffer, SamplesRoundToSixteenBitsAndClipAtFullScale) {
  struct Case {
    float value;
    int16_t stored;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float step = 1.0f / 32768;
  // 0.5 * 32768 is 16384, and 2.4 steps round to 2. 1.0 would be 32768, one more than int16_t
  // holds, so it is stored as 32767 and reads back slightly below 1.
  for (const Case& c : {Case{0.5f, 16384}, Case{-0.75f, -24576}, Case{2.4f * step, 2}, Case{-2.6f * step, -3},
                        Case{1.0f, 32767}, Case{7.0f, 32767}, Case{-1.0f, -32768}, Case{-7.0f, -32768},
                        Case{nan, 0}, Case{std::numeric_limits<float>::infinity(), 32767}}) {
    SCOPED_TRACE(c.value);
    PcmBuffer pcm;
    pcm.append(c.value, 0.0f);
    ASSERT_EQ(pcm.frames(), 1);
    EXPECT_EQ(pcm.samples[0], c.stored);
    EXPECT_EQ(pcm.sample(0), static_cast<float>(c.stored) / 32768);
  }
}

} // namespace
