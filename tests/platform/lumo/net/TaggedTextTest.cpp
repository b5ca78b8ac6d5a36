#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "lumo/net/TaggedTextDecoder.h"
#include "lumo/net/TaggedTextEncoder.h"

namespace {

using lumo::net::decodeTaggedText;
using lumo::net::encodeTaggedText;
using runtime::Dyn;
using runtime::DynRecord;

std::string encoded(const DynRecord& record) { return encodeTaggedText(record).value_or("<no text>"); }

struct VolumeCase {
  double volume;
  bool mute;
  const char* text;
};

class SettingsText : public testing::TestWithParam<VolumeCase> {};

TEST_P(SettingsText, VolumeThenMuteWhateverOrderTheyWereStoredIn) {
  DynRecord record;
  record.set("mute", GetParam().mute);  // the overlay stores the mute flag first
  record.set("volume", GetParam().volume);
  EXPECT_EQ(encoded(record), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(TaggedText, SettingsText,
                         testing::Values(VolumeCase{0.5, false, "oy6:volumed0.5y4:mutefg"},
                                         VolumeCase{1.0, true, "oy6:volumei1y4:mutetg"},
                                         VolumeCase{0, false, "oy6:volumezy4:mutefg"},
                                         VolumeCase{1.0 - 0.1 - 0.1 - 0.1, false, "oy6:volumed0.7y4:mutefg"},
                                         VolumeCase{0.5 - 0.1 - 0.1 - 0.1 - 0.1 - 0.1, false,
                                                    "oy6:volumed2.77555756156289e-17y4:mutefg"},
                                         VolumeCase{-0.0, false, "oy6:volumezy4:mutefg"},
                                         VolumeCase{256, false, "oy6:volumed256y4:mutefg"}));

TEST(TaggedText, WritesEveryPlainValueWithItsTag) {
  DynRecord record;
  record.set("n", Dyn());
  record.set("i", int32_t{-300});
  record.set("nan", std::numeric_limits<double>::quiet_NaN());
  record.set("lo", -std::numeric_limits<double>::infinity());
  record.set("hi", std::numeric_limits<double>::infinity());
  record.set("s", "a b/é");
  EXPECT_EQ(encoded(record), "oy1:nny1:ii-300y3:nanky2:lomy2:hipy1:sy14:a%20b%2F%C3%A9g");
}

TEST(TaggedText, RepeatedStringsAreReferencesByFirstAppearance) {
  DynRecord record;
  record.set("a", "b");
  record.set("c", "a");
  record.set("d", "b");
  EXPECT_EQ(encoded(record), "oy1:ay1:by1:cR0y1:dR1g");
  auto decoded = decodeTaggedText(encoded(record));
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.value.field("c").asString(), "a");
  EXPECT_EQ(decoded.value.field("d").asString(), "b");
}

TEST(TaggedText, ValuesWithoutTextAndTooDeepRecordsAreNotWritten) {
  DynRecord withArray;
  withArray.set("list", Dyn::array());
  EXPECT_FALSE(encodeTaggedText(withArray));
  auto selfHolding = std::make_shared<DynRecord>();
  selfHolding->set("me", Dyn(selfHolding));
  EXPECT_FALSE(encodeTaggedText(*selfHolding));
  selfHolding->remove("me");  // no cycle left for the leak checker
}

TEST(TaggedText, RoundTripKeepsValuesAndOrder) {
  auto inner = std::make_shared<DynRecord>();
  inner->set("x", 1.25);
  DynRecord record;
  record.set("volume", 0.3);
  record.set("mute", true);
  record.set("name", "Ünïcode & 100%+");
  record.set("nested", Dyn(inner));
  record.set("big", int32_t{-2147483647 - 1});
  record.set("tiny", 1e-300);
  const std::string text = encoded(record);
  auto decoded = decodeTaggedText(text);
  ASSERT_EQ(decoded.error, "");
  std::shared_ptr<DynRecord> back = decoded.value.asRecord();
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 6u);
  EXPECT_EQ(back->fields()[0].first, "volume");
  EXPECT_EQ(back->get("volume").asNumber(), 0.3);
  EXPECT_EQ(back->get("mute"), Dyn(true));
  EXPECT_EQ(back->get("name").asString(), "Ünïcode & 100%+");
  EXPECT_EQ(back->get("nested").field("x").asNumber(), 1.25);
  EXPECT_EQ(back->get("big").asInt(), -2147483647 - 1);
  EXPECT_EQ(back->get("tiny").asNumber(), 1e-300);
  EXPECT_EQ(encoded(*back), text);
}

TEST(TaggedText, ReadsWhatTheWriterDoesNotWriteTheSameWay) {
  auto decoded = decodeTaggedText("oy4:mutety6:volumed0.25gTRAILING");
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(encoded(*decoded.value.asRecord()), "oy6:volumed0.25y4:mutetg");

  struct Case {
    const char* text;
    Dyn value;
  };
  for (const Case& c : {Case{"d1", Dyn(int32_t{1})}, Case{"d-1.0", Dyn(int32_t{-1})}, Case{"d+2.5", Dyn(2.5)},
                        Case{"d255", Dyn(int32_t{255})}, Case{"d1e999", Dyn(std::numeric_limits<double>::infinity())},
                        Case{"d-1e-999", Dyn(int32_t{0})}, Case{"i4294967297", Dyn(int32_t{1})},
                        Case{"i-5", Dyn(int32_t{-5})}, Case{"y3:a+b", Dyn("a b")}, Case{"y3:%7e", Dyn("~")},
                        Case{"y2:%4", Dyn("%4")}, Case{"y0:", Dyn("")}}) {
    auto got = decodeTaggedText(c.text);
    EXPECT_EQ(got.error, "") << c.text;
    EXPECT_EQ(got.value, c.value) << c.text << " gave " << got.value.toString();
  }
  EXPECT_TRUE(std::isnan(decodeTaggedText("d").value.asNumber()));
  EXPECT_TRUE(std::isnan(decodeTaggedText("dE").value.asNumber()));
}

TEST(TaggedText, RefusesWhatItCannotTrust) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {Case{"Q", "Invalid char Q at position 0"},
                        Case{"", "Unexpected end at position 0"},
                        Case{"oy40:volumei1g", "Invalid string length"},
                        Case{"oy-5:volumeg", "Invalid string length"},
                        Case{"oy99999999999999999999999:ag", "Invalid string length"},
                        Case{"oy6volumeg", "Invalid string length"},
                        Case{"oy6:volumei1", "Invalid object"},
                        Case{"oy6:volume", "Unexpected end at position 10"},
                        Case{"oi1i2g", "Invalid object key"},
                        Case{"oR0i1g", "Invalid string reference"},
                        Case{"oy1:aR-1g", "Invalid string reference"},
                        Case{"oy1:aly1:bhg", "Invalid char l at position 5"},
                        Case{"oy1:acy3:Foog", "Invalid char c at position 5"},
                        Case{"oy1:ay3:%FFg", "Invalid UTF-8 in a string"},
                        Case{"oy1:ay6:%C0%80g", "Invalid UTF-8 in a string"},
                        Case{"oy1:aoy1:aoy1:aoy1:aoy1:aoy1:aoy1:aoy1:aozggggggggg", "Records nested too deep"}}) {
    auto got = decodeTaggedText(c.text);
    EXPECT_EQ(got.error, c.error) << c.text;
    EXPECT_TRUE(got.value.isNull()) << c.text;
  }
  // Eight levels are still fine.
  EXPECT_EQ(decodeTaggedText("oy1:aoy1:aoy1:aoy1:aoy1:aoy1:aoy1:aogggggggg").error, "");
}

} // namespace
