#include "runtime/Utf16.h"

#include <gtest/gtest.h>

namespace {

using namespace runtime;

// "a", U+1F600 (two units), "é" (one unit, two bytes), "b"
const std::string kMixed = "a\xF0\x9F\x98\x80\xC3\xA9" "b";

TEST(Utf16, CountsUnitsNotBytes) {
  EXPECT_EQ(utf16::length(""), 0);
  EXPECT_EQ(utf16::length("abc"), 3);
  EXPECT_EQ(utf16::length(kMixed), 5);
  EXPECT_EQ(utf16::length("\xFF" "a"), 2);  // an invalid byte counts once
}

TEST(Utf16, CodePointsAreWholeCharactersAndABrokenByteIsOneReplacement) {
  EXPECT_EQ(utf16::codePoints(kMixed), (std::u32string{U'a', U'\U0001F600', U'\u00E9', U'b'}));
  EXPECT_EQ(utf16::codePoints("\xFF" "a\xC3"), (std::u32string{U'\uFFFD', U'a', U'\uFFFD'}));
}

TEST(Utf16, IndexesAndCharacterCodesCountUnits) {
  EXPECT_EQ(utf16::charCodeAt(kMixed, 0), 'a');
  EXPECT_EQ(utf16::charCodeAt(kMixed, 1), 0xD83D);
  EXPECT_EQ(utf16::charCodeAt(kMixed, 2), 0xDE00);
  EXPECT_EQ(utf16::charCodeAt(kMixed, 3), 0xE9);
  EXPECT_EQ(utf16::charCodeAt(kMixed, 5), -1);
  EXPECT_EQ(utf16::charAt(kMixed, 3), "\xC3\xA9");
  EXPECT_EQ(utf16::indexOf(kMixed, "b"), 4);
  EXPECT_EQ(utf16::lastIndexOf("abcabc", "bc"), 4);
  EXPECT_EQ(utf16::lastIndexOf("abcabc", "bc", 3), 1);
  EXPECT_EQ(utf16::indexOf("abc", "z"), -1);
}

TEST(Utf16, SubstringsClampAndKeepPairsWhole) {
  EXPECT_EQ(utf16::substring(kMixed, 1, 3), "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf16::substring("hello", 3, 1), "el");
  EXPECT_EQ(utf16::substring("hello", -4, 99), "hello");
  EXPECT_EQ(utf16::substr("hello", -3, 2), "ll");
  EXPECT_EQ(utf16::substr("hello", 1, 99), "ello");
  EXPECT_EQ(utf16::fromCharCode(0x41), "A");
  EXPECT_EQ(utf16::fromCharCode(0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf16::toUtf8(utf16::fromUtf8(kMixed)), kMixed);
}

TEST(Utf16, WellFormedUtf8RejectsStrayOverlongSurrogateAndOutOfRangeSequences) {
  struct Case {
    const char* text;
    bool wellFormed;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"\xC3\xA9", true},                  // é
      {"\xF0\x9F\x98\x80", true},          // U+1F600
      {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF
      {"\x80", false},                     // stray continuation
      {"\xC3", false},                     // cut short
      {"\xC0\xAF", false},                 // overlong '/'
      {"\xE0\x80\xAF", false},             // overlong, three bytes
      {"\xED\xA0\x80", false},             // a surrogate
      {"\xF4\x90\x80\x80", false},         // past U+10FFFF
      {"\xE2\x82", false},                 // cut short at the end
  };
  for (const Case& c : cases) EXPECT_EQ(utf16::isWellFormedUtf8(c.text), c.wellFormed) << c.text;
}

TEST(Utf16, LowerCaseFollowsUnicodesTablesAndKeepsBrokenBytes) {
  const struct {
    std::string text;
    std::string lower;
  } cases[] = {
      {"", ""},
      {"ÉCLAIR xYz", "éclair xyz"},
      {"ΣΟΦΊΑ", "σοφία"},
      {"ẞ", "ß"},                      // three bytes to two
      {"\xC8\xBA", "\xE2\xB1\xA5"},  // U+023A to U+2C65: two bytes to three
      {"ＡＢＣ", "ａｂｃ"},
      {std::string(300, 'Q'), std::string(300, 'q')},
      {"A\xFF" "B\xED\xA0\x80" "C", "a\xFF" "b\xED\xA0\x80" "c"},  // a stray byte, a lone surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(utf16::toLowerCase(c.text), c.lower) << c.text;
  std::string growing;
  for (int i = 0; i < 50; ++i) growing += "\xC8\xBA";  // every character one byte longer
  EXPECT_EQ(utf16::length(utf16::toLowerCase(growing)), 50);
}

} // namespace
