/*
 * Decodes embedded Ogg Vorbis sounds into PCM buffers and checks length, channel layout,
 * resampling and the reasons given for refusals. The resources are registered before any lookup,
 * and the bytes found then go to the decoder with a target rate. Refusals are provoked by altering
 * copies of a good sound or by passing a short time limit. sourceFrames and sourceRate describe
 * the sound as encoded, while frames() counts what is stored at the target rate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <ogg/ogg.h>

#include "backend/audio/VorbisDecoder.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Resource.h"

namespace {

using backend::audio::decodeVorbis;

// Looks the sound up and decodes it at 44100 Hz. A missing resource is recorded as a test failure
// and gives null, so callers must check the result before using it; a decoder failure also leaves
// its text in reason.
std::shared_ptr<backend::audio::PcmBuffer> decodeResource(const char* name, std::string& reason) {
  resources::registerEmbeddedResources();
  auto bytes = runtime::Resource::getBytes(name);
  EXPECT_TRUE(bytes) << name;
  if (!bytes) return nullptr;
  return decodeVorbis(bytes->data(), bytes->size(), 44100, reason);
}

TEST(VorbisDecoder, DecodesTheEmbeddedSoundsWhole) {
  struct Case {
    const char* resource;
    double seconds;  // about, as the resource maker writes them
  };
  for (const Case& c : {Case{"__ASSET__:file___ASSET__corvexa_sounds_beep_ogg", 0.08},
                        Case{"__ASSET__:file___ASSET__corvexa_sounds_corvexa_ogg", 2.48},
                        Case{"__ASSET__:sound_corvexa_addons_text_TypeSound", 0.05}}) {
    SCOPED_TRACE(c.resource);
    std::string reason;
    auto pcm = decodeResource(c.resource, reason);
    ASSERT_TRUE(pcm) << reason;
    EXPECT_EQ(pcm->sourceRate, 44100);
    EXPECT_EQ(pcm->frames(), pcm->sourceFrames);  // already at the mixer's rate
    EXPECT_NEAR(static_cast<double>(pcm->sourceFrames) / 44100, c.seconds, 0.01);
    float loudest = 0;
    for (size_t i = 0; i < pcm->samples.size(); ++i) loudest = std::max(loudest, std::abs(pcm->sample(i)));
    EXPECT_GT(loudest, 0.05f);  // not silence
  }
}

TEST(VorbisDecoder, MonoIsSpreadToBothSides) {
  std::string reason;
  auto pcm = decodeResource("__ASSET__:sound_corvexa_addons_text_TypeSound", reason);
  ASSERT_TRUE(pcm) << reason;
  for (int64_t i = 0; i < pcm->frames(); ++i)
    ASSERT_EQ(pcm->samples[static_cast<size_t>(i * 2)], pcm->samples[static_cast<size_t>(i * 2 + 1)]) << i;
}

TEST(VorbisDecoder, ResamplesLinearlyToTheTargetRate) {
  std::string reason;
  auto full = decodeResource("__ASSET__:file___ASSET__corvexa_sounds_corvexa_ogg", reason);
  ASSERT_TRUE(full) << reason;
  auto bytes = runtime::Resource::getBytes("__ASSET__:file___ASSET__corvexa_sounds_corvexa_ogg");
  // The bytes are used unchecked because decodeResource has already found the same name.
  auto half = decodeVorbis(bytes->data(), bytes->size(), 22050, reason);
  ASSERT_TRUE(half) << reason;
  EXPECT_EQ(half->sourceFrames, full->sourceFrames);
  EXPECT_EQ(half->frames(), full->sourceFrames / 2);
  // At half the rate, output frame i lies exactly on source frame 2 * i, so nothing is
  // interpolated. With two samples per frame its left sample is at i * 2 here and at i * 4 in the
  // full sound: frame 997 matches source frame 1994.
  for (int64_t i = 0; i < half->frames(); i += 997)  // every second source frame, exactly
    ASSERT_EQ(half->samples[static_cast<size_t>(i * 2)], full->samples[static_cast<size_t>(i * 4)]) << i;
}

TEST(VorbisDecoder, BrokenDataGivesNothingAndAReason) {
  resources::registerEmbeddedResources();
  auto beep = runtime::Resource::getBytes("__ASSET__:file___ASSET__corvexa_sounds_beep_ogg");
  ASSERT_TRUE(beep);
  // A copy, because the "cut in its header" case below still needs the original bytes.
  runtime::Bytes garbled = *beep;
  // The first 64 bytes take in the page's "OggS" mark, and XOR with a value other than zero
  // changes each of them.
  for (size_t i = 0; i < 64 && i < garbled.size(); ++i) garbled[i] ^= 0x5A;
  const std::string text = "not a sound at all";
  struct Case {
    const char* what;
    const uint8_t* data;
    size_t size;
  };
  for (const Case& c : {Case{"empty", nullptr, 0}, Case{"text", reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                        Case{"cut in its header", beep->data(), 40}, Case{"garbled header", garbled.data(), garbled.size()}}) {
    SCOPED_TRACE(c.what);
    std::string reason;
    EXPECT_FALSE(decodeVorbis(c.data, c.size, 44100, reason));
    EXPECT_FALSE(reason.empty());
  }
}

// The bytes with the sample rate in the identification header (the first page) replaced.
runtime::Bytes withRate(runtime::Bytes bytes, uint32_t rate) {
  // Byte 26 of an Ogg page counts the entries of the segment table that follows it. With one
  // segment the header is 28 bytes long.
  const size_t headerSize = 27 + bytes[26];
  size_t bodySize = 0;
  // Each table entry is the length of one segment, so their sum is the size of the page body.
  for (size_t i = 0; i < bytes[26]; ++i) bodySize += bytes[27 + i];
  // In the identification packet the rate follows the packet type (1 byte), "vorbis" (6), the
  // version (4) and the channel count (1), hence offset 12. It is little-endian: 7999 is written
  // as 3F 1F 00 00.
  for (int i = 0; i < 4; ++i) bytes[headerSize + 12 + i] = static_cast<uint8_t>(rate >> (8 * i));
  ogg_page page{bytes.data(), static_cast<long>(headerSize), bytes.data() + headerSize, static_cast<long>(bodySize)};
  // The checksum covers the whole page, so it must be computed after the rate is written. With the
  // old one libogg would drop the page, and the rate would never be looked at.
  ogg_page_checksum_set(&page);
  return bytes;
}

TEST(VorbisDecoder, RefusesSampleRatesOutsideWhatSoundCardsUse) {
  resources::registerEmbeddedResources();
  auto beep = runtime::Resource::getBytes("__ASSET__:file___ASSET__corvexa_sounds_beep_ogg");
  ASSERT_TRUE(beep);
  for (uint32_t rate : {1u, 7999u, 192001u, 0x7FFFFFFFu}) {
    const runtime::Bytes bytes = withRate(*beep, rate);
    std::string reason;
    EXPECT_FALSE(decodeVorbis(bytes.data(), bytes.size(), 44100, reason)) << rate;
    // Comparing the whole text proves that the rate was the cause and not a damaged page.
    EXPECT_EQ(reason, "its sample rate of " + std::to_string(rate) + " Hz is outside 8000 to 192000 Hz");
  }
  for (uint32_t rate : {8000u, 192000u}) {
    const runtime::Bytes bytes = withRate(*beep, rate);
    std::string reason;
    auto pcm = decodeVorbis(bytes.data(), bytes.size(), 44100, reason);
    ASSERT_TRUE(pcm) << rate << ": " << reason;
    EXPECT_EQ(pcm->sourceRate, static_cast<int32_t>(rate));
    // Multiplying before dividing keeps the fraction until the final rounding down: at 8000 Hz,
    // 801 source frames give 4415.
    EXPECT_EQ(pcm->frames(), pcm->sourceFrames * 44100 / rate);
  }
}

TEST(VorbisDecoder, RefusesSoundsLongerThanTheLimit) {
  resources::registerEmbeddedResources();
  auto bytes = runtime::Resource::getBytes("__ASSET__:file___ASSET__corvexa_sounds_corvexa_ogg");  // 2.48 s
  ASSERT_TRUE(bytes);
  std::string reason;
  // The last argument is the limit in seconds; the other tests leave it at its default.
  EXPECT_FALSE(decodeVorbis(bytes->data(), bytes->size(), 44100, reason, 2));
  EXPECT_EQ(reason, "it lasts longer than 2 seconds");
  EXPECT_TRUE(decodeVorbis(bytes->data(), bytes->size(), 44100, reason, 3)) << reason;
}

} // namespace
