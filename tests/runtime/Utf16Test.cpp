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

// Text from outside: each byte that starts no well-formed character is one U+FFFD (one unit),
// the three bytes of a surrogate included; what follows it is read afresh, so the next
// well-formed character survives.
TEST(Utf16, TextFromOutsideReadsEachInvalidByteAsOneReplacement) {
  const struct {
    std::string bytes;
    std::u32string points;
    std::u16string units;
  } cases[] = {
      {"\xC0\xAF", U"\uFFFD\uFFFD", u"\uFFFD\uFFFD"},                        // overlong '/'
      {"\xC1\xBF", U"\uFFFD\uFFFD", u"\uFFFD\uFFFD"},                        // overlong U+007F
      {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD"},        // overlong '/', three bytes
      {"\xE0\x9F\xBF", U"\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD"},        // overlong U+07FF
      {"\xF0\x80\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // overlong '/', four
      {"\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // overlong U+FFFF
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD"},        // U+D800 encoded
      {"\xED\xBF\xBF", U"\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD"},        // U+DFFF encoded
      {"\xED\xA0\xBD\xED\xB8\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD",  // U+1F600 as a CESU pair
       u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // U+110000
      {"\xF7\xBF\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // U+1FFFFF
      {"\xF5\xF8\xFE\xFF", U"\uFFFD\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // never in UTF-8
      {"\xC3", U"\uFFFD", u"\uFFFD"},                                        // cut short at the end
      {"\xE2\x82", U"\uFFFD\uFFFD", u"\uFFFD\uFFFD"},
      {"\xF0\x9F\x98", U"\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD"},
      {"\xC3" "a", U"\uFFFDa", u"\uFFFDa"},                                  // cut short before ASCII
      {"\xE2\x82" "a", U"\uFFFD\uFFFDa", u"\uFFFD\uFFFDa"},
      {"\xF0\x9F\x98" "a", U"\uFFFD\uFFFD\uFFFDa", u"\uFFFD\uFFFD\uFFFDa"},
      {"\xE2\x82\xC3\xA9", U"\uFFFD\uFFFD\u00E9", u"\uFFFD\uFFFD\u00E9"},    // cut short before "é"
      {"\xF0\x9F\xF0\x9F\x98\x80", U"\uFFFD\uFFFD\U0001F600", u"\uFFFD\uFFFD\xD83D\xDE00"},
      {"\x80", U"\uFFFD", u"\uFFFD"},                                        // stray continuations
      {"a\xBF\x80" "b", U"a\uFFFD\uFFFDb", u"a\uFFFD\uFFFDb"},
      {"\x7F", U"\x7F", u"\x7F"},                                            // the edges of each length
      {"\xC2\x80", U"\x80", u"\x80"},
      {"\xDF\xBF", U"\u07FF", u"\u07FF"},
      {"\xE0\xA0\x80", U"\u0800", u"\u0800"},
      {"\xED\x9F\xBF", U"\uD7FF", u"\uD7FF"},
      {"\xEE\x80\x80", U"\uE000", u"\uE000"},
      {"\xEF\xBF\xBD", U"\uFFFD", u"\uFFFD"},                                // U+FFFD itself
      {"\xEF\xBF\xBF", U"\uFFFF", u"\uFFFF"},
      {"\xF0\x90\x80\x80", U"\U00010000", u"\xD800\xDC00"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF", u"\xDBFF\xDFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const std::string text = utf16::fromOutside(c.bytes);
    EXPECT_TRUE(utf16::isWellFormedUtf8(text));
    EXPECT_EQ(utf16::codePoints(text), c.points);
    EXPECT_EQ(utf16::fromUtf8(text), c.units);
    EXPECT_EQ(utf16::length(text), static_cast<int32_t>(c.units.size()));
    for (size_t i = 0; i <= c.units.size(); ++i)
      EXPECT_EQ(utf16::charCodeAt(text, static_cast<int32_t>(i)), i < c.units.size() ? c.units[i] : -1) << i;
    if (c.bytes.find('\xED') == std::string::npos) {
      EXPECT_EQ(utf16::fromUtf8(c.bytes), c.units);  // read alike unmade: only a surrogate's bytes differ
    }
  }
}

// A substring may cut a pair, a character code may be half of one: each half stays one unit with
// its code, and put side by side again the halves are the pair.
TEST(Utf16, HalfPairsTheEngineMakesStayOneUnitEach) {
  for (const std::string& text : {std::string("a\xF0\x9F\x98\x80" "b"), std::string("\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"),
                                 std::string("\xC3\xA9\xF0\x90\x80\x80\xF0\x90\x80\x80z")}) {
    SCOPED_TRACE(testing::PrintToString(text));
    const std::u16string units = utf16::fromUtf8(text);
    const int32_t size = utf16::length(text);
    for (int32_t k = 0; k <= size; ++k) {
      const std::string head = utf16::substring(text, 0, k), tail = utf16::substring(text, k, size);
      EXPECT_EQ(utf16::length(head), k) << k;
      EXPECT_EQ(utf16::length(tail), size - k) << k;
      EXPECT_EQ(utf16::fromUtf8(head), units.substr(0, k)) << k;
      EXPECT_EQ(utf16::fromUtf8(head + tail), units) << k;
      EXPECT_EQ(utf16::codePoints(head + tail), utf16::codePoints(text)) << k;  // drawn alike
      const int32_t first = k < size ? static_cast<int32_t>(units.find(units[k])) : 0;
      EXPECT_EQ(utf16::indexOf(text, utf16::charAt(text, k)), first) << k;
    }
  }
  const std::string high = utf16::fromCharCode(0xD83D), low = utf16::fromCharCode(0xDE00);
  EXPECT_EQ(utf16::length(high), 1);
  EXPECT_EQ(utf16::charCodeAt(high, 0), 0xD83D);
  EXPECT_EQ(utf16::charCodeAt(utf16::charAt("a\xF0\x9F\x98\x80" "b", 1), 0), 0xD83D);
  EXPECT_EQ(utf16::length(utf16::charAt("a\xF0\x9F\x98\x80" "b", 2)), 1);
  EXPECT_EQ(utf16::fromUtf8(high + low), u"\xD83D\xDE00");
  EXPECT_EQ(utf16::codePoints(high + low), U"\U0001F600");
  EXPECT_EQ(utf16::toUtf8(utf16::fromUtf8(high + low)), "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf16::fromUtf8(low + high), u"\xDE00\xD83D");  // the wrong way round: two halves
  EXPECT_EQ(utf16::codePoints(low + "a" + high), U"\uFFFDa\uFFFD");  // no font draws half a pair
}

// What a library is handed: halves joined into their character, a lone half and each broken byte
// as U+FFFD; saves refuse all of it whole.
TEST(Utf16, TextForALibraryIsWellFormed) {
  const std::string high = "\xED\xA0\xBD", low = "\xED\xB8\x80";
  const struct {
    std::string text;
    std::string wellFormed;
  } cases[] = {
      {"plain \xC3\xA9\xF0\x9F\x98\x80", "plain \xC3\xA9\xF0\x9F\x98\x80"},
      {high, "\xEF\xBF\xBD"},
      {low + "a", "\xEF\xBF\xBD" "a"},
      {high + low, "\xF0\x9F\x98\x80"},
      {low + high, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {high + "\xF0\x9F\x98\x80", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"\xED\xA0", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // cut short: two broken bytes
      {"\xFF" "b", "\xEF\xBF\xBD" "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(utf16::toWellFormedUtf8(c.text), c.wellFormed);
    EXPECT_EQ(utf16::isWellFormedUtf8(c.text), c.text == c.wellFormed);
  }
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
      {"\xED\xA0\xBD\xED\xB8\x80", false}, // a pair written half by half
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
      {"\xC1\x81" "A", "\xC1\x81" "a"},                             // an overlong "A" is no letter
  };
  for (const auto& c : cases) EXPECT_EQ(utf16::toLowerCase(c.text), c.lower) << c.text;
  std::string growing;
  for (int i = 0; i < 50; ++i) growing += "\xC8\xBA";  // every character one byte longer
  EXPECT_EQ(utf16::length(utf16::toLowerCase(growing)), 50);
}

} // namespace
