#include "runtime/TextCut.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/DirectionMarks.h"

namespace {

using namespace testsupport;
using runtime::cutInTheMiddle;

constexpr size_t kMost = 8192, kHalf = kMost / 2;
const std::string kMarker = "\u2026", kReason = ": file not found";
const std::string kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467", kFrance = "\U0001F1EB\U0001F1F7";

std::string letters(size_t count) { return std::string(count, 'a'); }

// Each case: the message, and what the cut keeps before and after the marker. The start keeps
// what fits in half the bytes with the endings it needs; the end is the last half, from the
// first character a reader sees there.
TEST(TextCut, EachKeptPartReadsInItsOwnDirectionAndHoldsWholeCharacters) {
  const struct {
    const char* what;
    std::string message, start, end;
  } cases[] = {
      // What the start leaves open is ended before the marker; its ending, kept in the end, is
      // left out there, and so is the one of an opening cut away.
      {"LRE", kLre + letters(9000) + kPdf + kReason, kLre + letters(4090) + kPdf, letters(4077) + kReason},
      {"RLE", kRle + letters(9000) + kPdf + kReason, kRle + letters(4090) + kPdf, letters(4077) + kReason},
      {"LRO", kLro + letters(9000) + kPdf + kReason, kLro + letters(4090) + kPdf, letters(4077) + kReason},
      {"RLO", kRlo + letters(9000) + kPdf + kReason, kRlo + letters(4090) + kPdf, letters(4077) + kReason},
      {"RLO ended in the part cut away", kRlo + letters(6000) + kPdf + letters(6000) + kReason,
       kRlo + letters(4090) + kPdf, letters(4080) + kReason},
      {"LRI", kLri + letters(9000) + kPdi + kReason, kLri + letters(4090) + kPdi, letters(4077) + kReason},
      {"RLI", kRli + letters(9000) + kPdi + kReason, kRli + letters(4090) + kPdi, letters(4077) + kReason},
      {"FSI", kFsi + letters(9000) + kPdi + kReason, kFsi + letters(4090) + kPdi, letters(4077) + kReason},
      {"nested, ended innermost first", kRle + kLri + kRlo + letters(9000) + kReason,
       kRle + kLri + kRlo + letters(4078) + kPdf + kPdi + kPdf, letters(4080) + kReason},
      // A PDF inside an isolate ends nothing outside it.
      {"PDF inside an isolate", kRle + kLri + kPdf + letters(9000) + kReason,
       kRle + kLri + kPdf + letters(4081) + kPdi + kPdf, letters(4080) + kReason},
      {"ended within the start", kRlo + "x" + kPdf + letters(9000) + kReason, kRlo + "x" + kPdf + letters(4089),
       letters(4080) + kReason},
      // The end's own pair stays; its endings of nothing go.
      {"the end's own override", letters(9000) + kPdf + kRlo + "elif" + kPdf + kPdi + kReason, letters(4096),
       letters(4064) + kRlo + "elif" + kPdf + kReason},
      // An embedding the end opens inside an isolate cut away goes with the isolate's ending,
      // which would have ended it.
      {"the end's own embedding in an isolate cut away", kRli + letters(9000) + kRle + "elif" + kPdi + kReason,
       kRli + letters(4090) + kPdi, letters(4070) + "elif" + kReason},
      // A letter and its marks, an emoji sequence and a flag stay whole or go whole.
      {"combining marks at the start's cut", letters(4094) + "e\u0301" + letters(9000) + kReason, letters(4094),
       letters(4080) + kReason},
      {"combining marks at the end's cut", letters(9000) + "e\u0301\u0301" + letters(4077) + kReason, letters(4096),
       letters(4077) + kReason},
      {"ZWJ sequence at the start's cut", letters(4090) + kFamily + letters(9000) + kReason, letters(4090),
       letters(4080) + kReason},
      {"ZWJ sequence at the end's cut", letters(9000) + kFamily + letters(4069) + kReason, letters(4096),
       letters(4069) + kReason},
      {"flags at the start's cut", letters(4084) + kFrance + kFrance + letters(9000) + kReason,
       letters(4084) + kFrance, letters(4080) + kReason},
      // The end's cut falls inside a run of flags after an odd number of indicators: pairs are
      // counted from the run's start, not from the cut.
      {"flags at the end's cut", letters(9000) + times(kFrance, 300) + letters(2484) + kReason, letters(4096),
       times(kFrance, 199) + letters(2484) + kReason},
      {"marks after a line end at the end's cut", letters(9000) + "\n\u0301" + letters(4078) + kReason,
       letters(4096), letters(4078) + kReason},
      {"CRLF at the start's cut", letters(4095) + "\r\n" + letters(9000) + kReason, letters(4095),
       letters(4080) + kReason},
      {"CRLF at the end's cut", letters(9000) + "\r\n" + letters(4079) + kReason, letters(4096),
       letters(4079) + kReason},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cutInTheMiddle(c.message, kMost), c.start + kMarker + c.end);
  }
}

TEST(TextCut, ATextThatFitsIsKeptAsItIsEndingsAndAll) {
  const std::string fits = kRlo + letters(kMost - 6) + kPdf;
  EXPECT_EQ(cutInTheMiddle(fits, kMost), fits);
  EXPECT_EQ(cutInTheMiddle(kPdf + "x", kMost), kPdf + "x");
}

// Bytes that start no character (the fatal line cuts the message before it escapes them) are
// characters of their own.
TEST(TextCut, BytesThatStartNoCharacterAreKeptAsTheyAre) {
  const std::string broken = letters(4094) + "\xFF\xC3" + "e\u0301" + letters(9000) + "\xED\xA0\x80" + kReason;
  EXPECT_EQ(cutInTheMiddle(broken, kMost), letters(4094) + "\xFF\xC3" + kMarker + letters(4077) + "\xED\xA0\x80" + kReason);
}

// Each cluster is walked over once and each mark followed once, whatever the text: a run of flags
// is not paired again from its start at every pair, a letter's marks not read again at each one.
TEST(TextCut, TakesTimeInProportionToTheText) {
  const struct {
    const char* what;
    std::string repeated;
  } cases[] = {
      {"flags", kFrance},
      {"combining marks", "\u0301"},
      {"combining marks on letters", "e\u0301\u0302"},
      {"direction controls", kRlo + kLri + kPdf + "\u200F" + kPdi + kFsi},
      {"other controls", "\x01\r\n\x7F\u0085"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = times(c.repeated, (4 << 20) / c.repeated.size()) + kReason;
    const auto started = std::chrono::steady_clock::now();
    const std::string cut = cutInTheMiddle(text, kMost);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, std::chrono::milliseconds(100));
    EXPECT_LE(cut.size(), kMost + kMarker.size());
    EXPECT_EQ(cut.substr(cut.size() - kReason.size()), kReason);
  }
}

// Openings without end fill the start: it keeps fewer letters, so that it and its endings
// still fit.
TEST(TextCut, TheStartAndItsEndingsFitInHalfTheBytes) {
  const std::string message = times(kRlo + "a", 2000) + letters(9000) + kReason;
  const std::string cut = cutInTheMiddle(message, kMost);
  const size_t marker = cut.find(kMarker);
  ASSERT_NE(marker, std::string::npos);
  EXPECT_LE(marker, kHalf);
  EXPECT_EQ(cut.substr(0, 1020), times(kRlo + "a", 255));
  EXPECT_EQ(cut.substr(marker - 3 * 3), kPdf + kPdf + kPdf + kMarker + letters(4080) + kReason);
  EXPECT_EQ(cut.size(), marker + kMarker.size() + kHalf);
}

} // namespace
