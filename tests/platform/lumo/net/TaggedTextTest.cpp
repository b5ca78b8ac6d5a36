/*
 * Checks a tagged text format in both directions: records of dynamic values are written to text,
 * and text is read back or refused with an exact error message. A value is marked by a leading
 * letter, strings carry the length of their escaped form, and a string seen before is written as
 * an index into one table shared by keys and values. Most expectations are literal texts, so a
 * change of tag, order or number format shows up here. The round trips also encode the decoded
 * record again, which catches differences the field checks would miss.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "lumo/net/TaggedTextDecoder.h"
#include "lumo/net/TaggedTextEncoder.h"
#include "runtime/Make.h"
#include "runtime/Utf16.h"

namespace {

using lumo::net::decodeTaggedText;
using lumo::net::encodeTaggedText;
using runtime::Dyn;
using runtime::DynRecord;

// A refused record becomes "<no text>", so it fails as a readable mismatch instead of reading an
// empty result.
std::string encoded(const DynRecord& record) { return encodeTaggedText(record).value_or("<no text>"); }

struct VolumeCase {
  double volume;
  bool mute;
  const char* text;
};

class SettingsText : public testing::TestWithParam<VolumeCase> {};

// The setter order is mute, then volume, yet the expected texts start with volume, so the writer
// has to reorder these two keys.
TEST_P(SettingsText, VolumeThenMuteWhateverOrderTheyWereStoredIn) {
  DynRecord record;
  record.set("mute", GetParam().mute);  // the overlay stores the mute flag first
  record.set("volume", GetParam().volume);
  EXPECT_EQ(encoded(record), GetParam().text);
}

// Doubles are written with 15 significant digits: 1.0 less three times 0.1 is 0.7000000000000001
// and comes out as d0.7, while five steps down from 0.5 leave a tiny rest instead of z. Whole
// doubles such as 1.0 take the integer tag, both zeros become z, but 256 keeps the d tag.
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
  // The length before the colon counts the escaped text: "a b/é" is five characters but
  // a%20b%2F%C3%A9 is 14, as é is two UTF-8 bytes of three characters each.
  EXPECT_EQ(encoded(record), "oy1:nny1:ii-300y3:nanky2:lomy2:hipy1:sy14:a%20b%2F%C3%A9g");
}

TEST(TaggedText, RepeatedStringsAreReferencesByFirstAppearance) {
  DynRecord record;
  record.set("a", "b");
  record.set("c", "a");
  record.set("d", "b");
  // Keys and values fill the same table: a is 0, b is 1, c is 2 and d is 3. The value of c is
  // therefore R0, which points at a key, and the value of d is R1.
  EXPECT_EQ(encoded(record), "oy1:ay1:by1:cR0y1:dR1g");
  auto decoded = decodeTaggedText(encoded(record));
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.value.field("c").asString(), "a");
  EXPECT_EQ(decoded.value.field("d").asString(), "b");
}

TEST(TaggedText, ArraysOfPlainValuesAreWrittenBetweenAAndH) {
  auto inner = Dyn::array();
  inner.asArray()->push("x");
  inner.asArray()->push(Dyn::array());
  auto list = Dyn::array();
  for (const Dyn& item : {Dyn(true), Dyn(false), Dyn(), Dyn(2.0), Dyn(-1.5), Dyn("x"), inner})
    list.asArray()->push(item);
  DynRecord record;
  record.set("volume", 0.5);
  record.set("windowSettings", list);
  const std::string text = encoded(record);
  // The table holds volume 0, windowSettings 1 and x 2, so the second x inside the inner array is
  // R2. The three h close the empty array, the inner one and the outer one, in that order.
  EXPECT_EQ(text, "oy6:volumed0.5y14:windowSettingsatfni2d-1.5y1:xaR2ahhhg");
  auto decoded = decodeTaggedText(text);
  ASSERT_EQ(decoded.error, "");
  auto back = decoded.value.field("windowSettings").asArray();
  ASSERT_TRUE(back);
  ASSERT_EQ(back->length(), 7);
  // Only the six plain items are compared as values; the nested array at index 6 is checked
  // through its contents.
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(back->get(i), list.asArray()->get(i)) << i;
  EXPECT_EQ(back->get(6).asArray()->get(0).asString(), "x");
  EXPECT_EQ(back->get(6).asArray()->get(1).asArray()->length(), 0);
  EXPECT_EQ(encoded(*decoded.value.asRecord()), text);
}

TEST(TaggedText, ValuesWithoutTextAndTooDeepNestingAreNotWritten) {
  class Plain : public runtime::Object {};
  // The last value is a complete pair joined from two separate halves. It is refused like a lone
  // half, which matches the decoder refusing a pair written half by half.
  for (const Dyn& unwritable : {Dyn(std::static_pointer_cast<runtime::Object>(runtime::make<Plain>())),
                                Dyn(runtime::DynFunction([](const std::vector<Dyn>&) { return Dyn(); })),
                                Dyn(runtime::utf16::fromCharCode(0xD800)),  // a lone surrogate: not read back
                                Dyn(runtime::utf16::fromCharCode(0xD83D) + runtime::utf16::fromCharCode(0xDE00))}) {
    DynRecord record;
    record.set("value", unwritable);
    EXPECT_FALSE(encodeTaggedText(record));
    auto list = Dyn::array();
    list.asArray()->push(unwritable);
    record.set("value", list);
    EXPECT_FALSE(encodeTaggedText(record));  // inside an array too
  }
  DynRecord badName;
  badName.set("a" + runtime::utf16::fromCharCode(0xDFFF), true);
  EXPECT_FALSE(encodeTaggedText(badName));
  // A record that holds itself has no deepest level, so encoding has to end in a refusal and not
  // in endless recursion.
  auto selfHolding = std::make_shared<DynRecord>();
  selfHolding->set("me", Dyn(selfHolding));
  EXPECT_FALSE(encodeTaggedText(*selfHolding));
  selfHolding->remove("me");  // no cycle left for the leak checker
  auto selfListing = Dyn::array();
  selfListing.asArray()->push(selfListing);
  DynRecord holder;
  holder.set("list", selfListing);
  EXPECT_FALSE(encodeTaggedText(holder));
  // Taking the item out again breaks the list's hold on itself, as remove did for the record.
  selfListing.asArray()->pop();
  auto deep = Dyn::array();  // the record and seven arrays: eight levels, as deep as is read
  // Six wraps around the first array make seven arrays, which with the record are the eight levels
  // allowed.
  for (int i = 0; i < 6; ++i) {
    auto outer = Dyn::array();
    outer.asArray()->push(deep);
    deep = outer;
  }
  holder.set("list", deep);
  EXPECT_EQ(encoded(holder), "oy4:listaaaaaaahhhhhhhg");
  // One more array makes nine levels, the first depth that is refused.
  auto deeper = Dyn::array();
  deeper.asArray()->push(deep);
  holder.set("list", deeper);
  EXPECT_FALSE(encodeTaggedText(holder));
}

TEST(TaggedText, RoundTripKeepsValuesAndOrder) {
  auto inner = std::make_shared<DynRecord>();
  inner->set("x", 1.25);
  DynRecord record;
  record.set("volume", 0.3);
  record.set("mute", true);
  // The percent and plus signs must be escaped when written, since the reader takes % as the start
  // of an escape and + as a space.
  record.set("name", "Ünïcode & 100%+");
  record.set("nested", Dyn(inner));
  // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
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
  // Reading stops at the g that closes the record, so the text after it is ignored. Mute comes
  // first here, and encoding again puts volume back in front.
  auto decoded = decodeTaggedText("oy4:mutety6:volumed0.25gTRAILING");
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(encoded(*decoded.value.asRecord()), "oy6:volumed0.25y4:mutetg");

  struct Case {
    const char* text;
    Dyn value;
  };
  // The reader accepts more than the writer produces. i4294967297 is 2^32 + 1 and wraps to 1,
  // d1e999 overflows to infinity and d-1e-999 underflows to zero. A plus sign reads as a space,
  // hex digits may be lower case, and a cut-off escape such as %4 stays as it is.
  for (const Case& c : {Case{"d1", Dyn(int32_t{1})}, Case{"d-1.0", Dyn(int32_t{-1})}, Case{"d+2.5", Dyn(2.5)},
                        Case{"d255", Dyn(int32_t{255})}, Case{"d1e999", Dyn(std::numeric_limits<double>::infinity())},
                        Case{"d-1e-999", Dyn(int32_t{0})}, Case{"i4294967297", Dyn(int32_t{1})},
                        Case{"i-5", Dyn(int32_t{-5})}, Case{"y3:a+b", Dyn("a b")}, Case{"y3:%7e", Dyn("~")},
                        Case{"y2:%4", Dyn("%4")}, Case{"y0:", Dyn("")}}) {
    auto got = decodeTaggedText(c.text);
    EXPECT_EQ(got.error, "") << c.text;
    EXPECT_EQ(got.value, c.value) << c.text << " gave " << got.value.toString();
  }
  // A number tag without usable digits yields NaN.
  EXPECT_TRUE(std::isnan(decodeTaggedText("d").value.asNumber()));
  EXPECT_TRUE(std::isnan(decodeTaggedText("dE").value.asNumber()));
}

TEST(TaggedText, RefusesWhatItCannotTrust) {
  using namespace std::string_view_literals;
  struct Case {
    // A view keeps its length, so the text that begins with a zero byte is not cut to nothing as a
    // C string would be.
    std::string_view text;
    std::string_view error;
  };
  // Positions count from 0 and name the offending character: in "oy1:aly1:bhg" the key ends at 4,
  // so the l is at 5. A string length must be non-negative, end in a colon and fit the remaining
  // text. %C0%80 is an overlong form of the zero byte, which UTF-8 forbids.
  for (const Case& c : {Case{"Q", "Invalid char Q at position 0"},
                        Case{"\0oy1:ai1g"sv, "Invalid char \0 at position 0"sv},  // the byte whole, for the line to escape
                        Case{"oy1:a\xffg"sv, "Invalid char \xff at position 5"sv},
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
                        Case{"oy1:ay9:%ED%A0%BDg", "Invalid UTF-8 in a string"},  // half a pair
                        Case{"oy1:ay18:%ED%A0%BD%ED%B8%80g", "Invalid UTF-8 in a string"},  // a pair half by half
                        Case{"oy1:ahg", "Invalid char h at position 5"},
                        Case{"oy1:aai1", "Invalid array"},
                        Case{"oy1:aagh", "Invalid char g at position 6"},
                        Case{"oy1:aoy1:aoy1:aoy1:aoy1:aoy1:aoy1:aoy1:aozggggggggg", "Records and arrays nested too deep"},
                        Case{"oy1:aaaaaaaaahhhhhhhhg", "Records and arrays nested too deep"}}) {
    auto got = decodeTaggedText(c.text);
    EXPECT_EQ(got.error, c.error) << c.text;
    // A failure hands out no partly read record, even when the error comes after valid fields.
    EXPECT_TRUE(got.value.isNull()) << c.text;
  }
  // Eight levels are still fine.
  EXPECT_EQ(decodeTaggedText("oy1:aoy1:aoy1:aoy1:aoy1:aoy1:aoy1:aogggggggg").error, "");
  // The first a after the colon is the key; the other seven open arrays, which makes eight levels
  // with the record.
  EXPECT_EQ(decodeTaggedText("oy1:aaaaaaaahhhhhhhg").error, "");
}

} // namespace
