#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backend/audio/Mixer.h"
#include "backend/audio/VorbisDecoder.h"
#include "backend/audio/VorbisStream.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Resource.h"

namespace {

using backend::audio::loadVorbis;
using backend::audio::Mixer;
using backend::audio::PcmBuffer;
using backend::audio::VorbisStream;

constexpr const char* kJingle = "__ASSET__:file___ASSET__corvexa_sounds_corvexa_ogg";  // 2.48 s, 44100 Hz

std::shared_ptr<runtime::Bytes> jingleBytes() {
  resources::registerEmbeddedResources();
  auto bytes = runtime::Resource::getBytes(kJingle);
  EXPECT_TRUE(bytes);
  return bytes;
}

// The jingle decoded whole and, streamed from its first frame on, the same sound left encoded.
struct Both {
  std::shared_ptr<PcmBuffer> decoded, streamed;
};
Both loadBoth() {
  auto bytes = jingleBytes();
  std::string reason;
  Both both{loadVorbis(bytes->data(), bytes->size(), 44100, reason), loadVorbis(bytes->data(), bytes->size(), 44100, reason, 0)};
  EXPECT_TRUE(both.decoded && both.streamed) << reason;
  return both;
}

std::vector<int16_t> readAll(VorbisStream& stream, int64_t from, int64_t to) {
  std::vector<int16_t> out;
  for (int64_t frame = from; frame < to;) {
    int64_t count = 0;
    const int16_t* samples = stream.at(frame, count);
    EXPECT_GT(count, 0) << frame;
    if (count <= 0) break;
    count = std::min(count, to - frame);
    out.insert(out.end(), samples, samples + count * 2);
    frame += count;
  }
  return out;
}

TEST(VorbisStream, AStreamedSoundKeepsItsDataAndGivesTheDecodedFramesFromAnyStart) {
  const Both both = loadBoth();
  ASSERT_TRUE(both.decoded && both.streamed);
  EXPECT_FALSE(both.decoded->streamed());  // shorter than ten seconds: decoded whole by default
  ASSERT_TRUE(both.streamed->streamed());
  EXPECT_TRUE(both.streamed->samples.empty());
  EXPECT_EQ(both.streamed->frames(), both.decoded->frames());
  EXPECT_EQ(both.streamed->sourceFrames, both.decoded->sourceFrames);
  EXPECT_EQ(both.streamed->sourceRate, 44100);
  EXPECT_EQ(both.streamed->title, both.decoded->title);
  const int64_t frames = both.decoded->frames();
  for (int64_t start : {int64_t{0}, int64_t{1}, int64_t{12345}, frames / 2, frames - 1}) {
    SCOPED_TRACE(start);
    VorbisStream stream(both.streamed, start);
    const std::vector<int16_t> tail(both.decoded->samples.begin() + start * 2, both.decoded->samples.end());
    EXPECT_EQ(readAll(stream, start, frames), tail);
    EXPECT_FALSE(stream.broken());
    // Back to an earlier frame, as a loop does.
    EXPECT_EQ(readAll(stream, start / 3, start / 3 + 5000 < frames ? start / 3 + 5000 : frames),
              std::vector<int16_t>(both.decoded->samples.begin() + start / 3 * 2,
                                   both.decoded->samples.begin() + std::min(start / 3 + 5000, frames) * 2));
  }
  // Long music at another rate than the mixer's is decoded whole (and resampled).
  auto bytes = jingleBytes();
  std::string reason;
  auto resampled = loadVorbis(bytes->data(), bytes->size(), 22050, reason, 0);
  ASSERT_TRUE(resampled) << reason;
  EXPECT_FALSE(resampled->streamed());
}

std::vector<float> mixAll(Mixer& mixer, int64_t frames, int64_t block, std::vector<int64_t>& completedAt) {
  std::vector<float> out;
  std::vector<float> buffer(static_cast<size_t>(block) * 2);
  for (int64_t at = 0; at < frames; at += block) {
    mixer.mix(buffer.data(), block);
    out.insert(out.end(), buffer.begin(), buffer.end());
    if (!mixer.takeCompleted().empty()) completedAt.push_back(at);
  }
  return out;
}

// Loops from a start frame, gains, an odd block size: the mixer's output and its one completion
// are the same for the streamed sound as for the decoded one; stopping ends both alike.
TEST(VorbisStream, AStreamedVoiceMixesLoopsAndStopsExactlyAsADecodedOne) {
  const Both both = loadBoth();
  ASSERT_TRUE(both.decoded && both.streamed);
  const int64_t total = both.decoded->frames() * 3;
  std::vector<int64_t> decodedEnds, streamedEnds;
  Mixer decoded, streamed;
  decoded.start(both.decoded, 30000, 2, 0.5f, 1.0f);
  streamed.start(both.streamed, 30000, 2, 0.5f, 1.0f);
  const std::vector<float> expected = mixAll(decoded, total, 1000, decodedEnds);
  EXPECT_EQ(mixAll(streamed, total, 1000, streamedEnds), expected);
  ASSERT_EQ(decodedEnds.size(), 1u);
  EXPECT_EQ(streamedEnds, decodedEnds);
  EXPECT_TRUE(streamed.takeBroken().empty());

  const Mixer::VoiceId voice = streamed.start(both.streamed, 0, 5, 1, 1);
  std::vector<float> block(2048);
  streamed.mix(block.data(), 1024);
  EXPECT_EQ(streamed.state(voice).frame, 1024);
  streamed.stop(voice);
  EXPECT_FALSE(streamed.state(voice).playing);
  EXPECT_EQ(streamed.playingCount(), 0);
  EXPECT_EQ(streamed.start(both.streamed, both.streamed->frames(), 0, 1, 1), 3u);  // at the end: over at once
  EXPECT_EQ(streamed.takeCompleted(), std::vector<Mixer::VoiceId>{3});
}

// Data that breaks off in the middle (cut short, or garbled pages) after the sound was measured:
// the voice plays what there is, then silence to the sound's end, reports itself broken once and
// completes when the whole sound would have.
TEST(VorbisStream, DataBreakingOffMidStreamGivesSilenceAndOneReport) {
  const Both both = loadBoth();
  ASSERT_TRUE(both.decoded && both.streamed);
  const std::vector<uint8_t>& data = *both.streamed->encoded;
  std::vector<uint8_t> garbled = data;
  for (size_t i = garbled.size() / 2; i < garbled.size(); ++i) garbled[i] = static_cast<uint8_t>(i * 7);
  for (const auto& bytes : {std::vector<uint8_t>(data.begin(), data.begin() + static_cast<long>(data.size() / 2)), garbled,
                            std::vector<uint8_t>{}}) {
    SCOPED_TRACE(bytes.size());
    auto broken = std::make_shared<PcmBuffer>(*both.streamed);
    broken->encoded = std::make_shared<const std::vector<uint8_t>>(bytes);
    Mixer mixer;
    const Mixer::VoiceId voice = mixer.start(broken, 0, 1, 1, 1);
    std::vector<int64_t> ends;
    const int64_t frames = both.decoded->frames();
    const std::vector<float> out = mixAll(mixer, frames * 2 + 2048, 1024, ends);
    EXPECT_EQ(mixer.takeBroken(), std::vector<Mixer::VoiceId>{voice});
    EXPECT_TRUE(mixer.takeBroken().empty());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], frames * 2 / 1024 * 1024);  // the same block a whole sound ends in
    // The second pass (after the break) and everything after it are silent.
    EXPECT_TRUE(std::all_of(out.begin() + frames * 2, out.end(), [](float s) { return s == 0; }));
  }
}

} // namespace
