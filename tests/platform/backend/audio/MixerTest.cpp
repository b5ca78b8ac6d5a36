/*
 * Plays small hand-made sounds through a mixer, pulls interleaved stereo blocks out of it and
 * compares the samples exactly. A voice moves on by the frames that are mixed, so the sizes and
 * order of the mixFrames calls decide where it loops and ends. The id that start returns ties
 * together the later calls for gains, state, stopping and completion, and 0 means that no voice
 * was started. Sample values and gains are binary fractions, which makes products and sums exact
 * and lets floats be compared with EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "backend/audio/Mixer.h"

namespace {

using backend::audio::Mixer;
using backend::audio::PcmBuffer;

// A sound of frames stereo frames, each (left, right).
std::shared_ptr<PcmBuffer> constant(int64_t frames, float left, float right) {
  auto pcm = std::make_shared<PcmBuffer>();
  pcm->sourceRate = 44100;
  pcm->sourceFrames = frames;
  for (int64_t i = 0; i < frames; ++i) pcm->append(left, right);
  return pcm;
}

// One frame per value, with the right side the negative of the left, so that swapped sides or
// gains show up. The frame count is read after the appends because it comes from the buffer
// itself.
std::shared_ptr<PcmBuffer> ramp(std::vector<float> lefts) {
  auto pcm = std::make_shared<PcmBuffer>();
  for (float left : lefts) pcm->append(left, -left);
  pcm->sourceRate = 44100;
  pcm->sourceFrames = pcm->frames();
  return pcm;
}

std::vector<float> mixFrames(Mixer& mixer, int64_t frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);  // mix must overwrite
  mixer.mix(out.data(), frames);
  return out;
}

TEST(Mixer, TwoVoicesSumWithTheirGainsAndClip) {
  struct Case {
    const char* what;
    float a, aLeftGain, aRightGain;  // voice A plays (a, a/2)
    float b, bLeftGain, bRightGain;  // voice B plays (b, -b)
    float left, right;
  };
  // With B at half volume, left is 0.5 + 0.25 * 0.5 = 0.625 and right is 0.25 - 0.25 * 0.5 =
  // 0.125. In the loud case left comes to 1.5 + 0.5 = 2 and clips to 1, while right is 0.75 - 0.5
  // = 0.25. In the negative case right is -0.375 - 1 = -1.375 and clips to -1.
  const Case cases[] = {
      {"full volume", 0.5f, 1, 1, 0.25f, 1, 1, 0.75f, 0.0f},
      {"half volume on B", 0.5f, 1, 1, 0.25f, 0.5f, 0.5f, 0.625f, 0.125f},
      {"A panned right", 0.5f, 0, 1, 0.25f, 1, 1, 0.25f, 0.0f},
      {"B panned left", 0.5f, 1, 1, 0.25f, 1, 0, 0.75f, 0.25f},
      {"A silent", 0.5f, 0, 0, 0.25f, 1, 1, 0.25f, -0.25f},
      {"loud clips to 1", 0.75f, 2, 2, 0.5f, 1, 1, 1.0f, 0.25f},
      {"negative clips to -1", -0.75f, 1, 1, 0.5f, 1, 2, -0.25f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mixer mixer;
    ASSERT_NE(mixer.start(constant(8, c.a, c.a / 2), 0, 0, c.aLeftGain, c.aRightGain), 0u);
    ASSERT_NE(mixer.start(constant(8, c.b, -c.b), 0, 0, c.bLeftGain, c.bRightGain), 0u);
    const auto out = mixFrames(mixer, 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(out[static_cast<size_t>(i * 2)], c.left) << "frame " << i;
      EXPECT_EQ(out[static_cast<size_t>(i * 2 + 1)], c.right) << "frame " << i;
    }
  }
}

TEST(Mixer, GainsChangeBetweenBlocksAndPeaksFollowTheLastBlock) {
  Mixer mixer;
  // The first two frames are (0.5, -0.5) and (-0.75, 0.75). A peak is the largest magnitude in the
  // block after the gain, so left gives 0.75 and right 0.75 * 0.5 = 0.375.
  const auto voice = mixer.start(ramp({0.5f, -0.75f, 0.25f, 0.125f}), 0, 0, 1, 0.5f);
  auto out = mixFrames(mixer, 2);
  EXPECT_EQ(out, (std::vector<float>{0.5f, -0.25f, -0.75f, 0.375f}));
  EXPECT_EQ(mixer.state(voice).leftPeak, 0.75f);
  EXPECT_EQ(mixer.state(voice).rightPeak, 0.375f);
  // The third frame, (0.25, -0.25), now gives 0 and -0.5. The peaks fall to 0 and 0.5 because they
  // do not carry over from the block before.
  mixer.setGains(voice, 0, 2);
  out = mixFrames(mixer, 1);
  EXPECT_EQ(out, (std::vector<float>{0.0f, -0.5f}));
  EXPECT_EQ(mixer.state(voice).leftPeak, 0.0f);
  EXPECT_EQ(mixer.state(voice).rightPeak, 0.5f);
  EXPECT_EQ(mixer.state(voice).frame, 3);
}

TEST(Mixer, LoopsRestartAtTheStartFrameThenCompleteOnce) {
  Mixer mixer;
  // Two loops mean three passes over frames 1 and 2, six frames in all. The first block of four
  // takes two passes, and the last pass fills only half of the second block.
  const auto voice = mixer.start(ramp({0.125f, 0.25f, 0.375f}), 1, 2, 1, 1);
  auto out = mixFrames(mixer, 4);
  std::vector<float> lefts;
  for (size_t i = 0; i < out.size(); i += 2) lefts.push_back(out[i]);
  EXPECT_EQ(lefts, (std::vector<float>{0.25f, 0.375f, 0.25f, 0.375f}));
  EXPECT_TRUE(mixer.state(voice).playing);
  EXPECT_TRUE(mixer.takeCompleted().empty());

  out = mixFrames(mixer, 4);  // the last pass, then silence in the same block
  lefts.clear();
  for (size_t i = 0; i < out.size(); i += 2) lefts.push_back(out[i]);
  EXPECT_EQ(lefts, (std::vector<float>{0.25f, 0.375f, 0.0f, 0.0f}));
  EXPECT_FALSE(mixer.state(voice).playing);
  EXPECT_EQ(mixer.takeCompleted(), (std::vector<Mixer::VoiceId>{voice}));
  // Taking the completions empties the list, and mixing on past the end must not add the voice
  // again.
  EXPECT_TRUE(mixer.takeCompleted().empty());
  mixFrames(mixer, 4);
  EXPECT_TRUE(mixer.takeCompleted().empty());
}

TEST(Mixer, AVoiceEndingWithTheBlockCompletesInThatBlock) {
  Mixer mixer;
  const auto voice = mixer.start(constant(4, 0.5f, 0.5f), 0, 0, 1, 1);
  mixFrames(mixer, 4);
  EXPECT_EQ(mixer.takeCompleted(), (std::vector<Mixer::VoiceId>{voice}));
  EXPECT_EQ(mixer.playingCount(), 0);
}

TEST(Mixer, AStartAtOrPastTheEndCompletesWithoutPlaying) {
  Mixer mixer;
  // The start frame equals the length, so the three loops have nothing to repeat. The voice still
  // gets an id and one completion, so a caller waiting for its end is told.
  const auto voice = mixer.start(constant(4, 0.5f, 0.5f), 4, 3, 1, 1);
  ASSERT_NE(voice, 0u);
  EXPECT_EQ(mixer.playingCount(), 0);
  EXPECT_EQ(mixFrames(mixer, 1), (std::vector<float>{0.0f, 0.0f}));
  EXPECT_EQ(mixer.takeCompleted(), (std::vector<Mixer::VoiceId>{voice}));
}

TEST(Mixer, StopSilencesAtOnceAndReportsNothing) {
  Mixer mixer;
  const auto stopped = mixer.start(constant(100, 0.5f, 0.5f), 0, 0, 1, 1);
  const auto kept = mixer.start(constant(100, 0.25f, 0.25f), 0, 0, 1, 1);
  mixFrames(mixer, 2);
  mixer.stop(stopped);
  EXPECT_EQ(mixFrames(mixer, 1), (std::vector<float>{0.25f, 0.25f}));
  EXPECT_FALSE(mixer.state(stopped).playing);

  // An end not yet drained is dropped by a stop too.
  const auto ended = mixer.start(constant(1, 0.5f, 0.5f), 0, 0, 1, 1);
  // The one-frame voice ends within this block, which leaves its completion waiting when stop is
  // called.
  mixFrames(mixer, 1);
  mixer.stop(ended);
  mixer.stop(kept);
  mixer.stop(12345);  // unknown: nothing
  EXPECT_TRUE(mixer.takeCompleted().empty());
  EXPECT_EQ(mixer.playingCount(), 0);
}

TEST(Mixer, RefusesAVoiceBeyondTheLimitUntilOneIsFree) {
  Mixer mixer;
  std::vector<Mixer::VoiceId> voices;
  // Nothing is mixed in this test, so no voice ends by itself and only stop can free a place.
  for (int i = 0; i < Mixer::kMaxVoices; ++i) voices.push_back(mixer.start(constant(10, 0, 0), 0, 0, 1, 1));
  for (auto voice : voices) ASSERT_NE(voice, 0u);
  EXPECT_EQ(mixer.start(constant(10, 0, 0), 0, 0, 1, 1), 0u);
  mixer.stop(voices[5]);
  const auto again = mixer.start(constant(10, 0, 0), 0, 0, 1, 1);
  EXPECT_NE(again, 0u);
  EXPECT_EQ(std::count(voices.begin(), voices.end(), again), 0);  // ids are never reused
  EXPECT_EQ(mixer.start(nullptr, 0, 0, 1, 1), 0u);
}

} // namespace
