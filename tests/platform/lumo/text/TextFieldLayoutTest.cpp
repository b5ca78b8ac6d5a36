// Layout on the built-in pixel font, whose every glyph advances half an em: at size 8 a character
// is 4 pixels wide and a line 8 pixels high (ascent 6.4, descent 1.6).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lumo/text/Font.h"
#include "lumo/text/TextField.h"
#include "lumo/text/TextFieldAutoSize.h"
#include "lumo/text/TextFormat.h"
#include "lumo/text/TextFormatAlign.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Make.h"
#include "runtime/Utf16.h"

namespace {

using lumo::text::TextField;
using lumo::text::TextFieldAutoSize;
using lumo::text::TextFormat;
using lumo::text::TextFormatAlign;

class TextFieldLayoutTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { resources::registerEmbeddedResources(); }

  // A field in the default font at size 8 with the given text.
  static std::shared_ptr<TextField> field(const std::string& text, bool multiline = true,
                                          std::optional<int32_t> align = std::nullopt) {
    auto f = runtime::make<TextField>();
    auto format = runtime::make<TextFormat>(lumo::text::Font::DEFAULT_FONT, 8.0, 0xFFFFFFu);
    format->align = align;
    f->set_defaultTextFormat(format);
    f->set_multiline(multiline);
    f->set_text(text);
    return f;
  }
  // A wrapping field whose lines have room for exactly ten characters.
  static std::shared_ptr<TextField> wrapped(const std::string& text, std::optional<int32_t> align = std::nullopt) {
    auto f = field(text, true, align);
    f->set_wordWrap(true);
    f->set_width(44);
    return f;
  }
  static std::vector<std::string> lineTexts(const TextField& f) {
    std::vector<std::string> result;
    for (const auto& line : f._layout().lines()) result.push_back(f.get_text().substr(line.begin, line.end - line.begin));
    return result;
  }
  static double firstPen(const TextField& f, size_t line) { return f._layout().lines()[line].glyphs.at(0).penX; }
};

TEST_F(TextFieldLayoutTest, MetricsAreWholePixelsWithAGutterUnderAutoSize) {
  auto hello = field("Hello");
  EXPECT_EQ(hello->get_textWidth(), 20);
  EXPECT_EQ(hello->get_textHeight(), 8);
  EXPECT_EQ(hello->get_numLines(), 1);
  EXPECT_EQ(hello->get_width(), 100);  // as written while not sized automatically
  EXPECT_EQ(hello->get_height(), 100);
  hello->set_autoSize(TextFieldAutoSize::LEFT);
  EXPECT_EQ(hello->get_width(), 24);
  EXPECT_EQ(hello->get_height(), 12);
  // Glyphs start inside the gutter, on a whole-pixel baseline.
  EXPECT_EQ(firstPen(*hello, 0), 2);
  EXPECT_EQ(hello->_layout().lines()[0].top, 2);
  EXPECT_EQ(hello->_layout().lines()[0].baseline, 8);
}

TEST_F(TextFieldLayoutTest, AnEmptyTextHasOneLineAndNoHeightButASpaceHasALine) {
  auto empty = field("");
  EXPECT_EQ(empty->get_numLines(), 1);
  EXPECT_EQ(empty->get_textHeight(), 0);
  EXPECT_EQ(empty->get_textWidth(), 0);
  auto space = field(" ");
  EXPECT_EQ(space->get_numLines(), 1);
  EXPECT_EQ(space->get_textHeight(), 8);
  EXPECT_EQ(space->get_textWidth(), 4);
}

// Half a surrogate pair is drawn as one replacement glyph; two halves side by side are the
// character they make.
TEST_F(TextFieldLayoutTest, HalfAPairIsOneReplacementGlyphAndTwoHalvesAreTheirCharacter) {
  const std::string high = "\xED\xA0\xBD", low = "\xED\xB8\x80";  // U+1F600 cut in two
  struct Case {
    std::string text;
    std::vector<char32_t> drawn;
  };
  const Case cases[] = {
      {high, {U'\uFFFD'}},
      {"a" + low + "b", {U'a', U'\uFFFD', U'b'}},
      {high + low, {U'\U0001F600'}},
      {low + high, {U'\uFFFD', U'\uFFFD'}},
      {"\xF0\x9F\x98\x80", {U'\U0001F600'}},
  };
  for (const Case& c : cases) {
    auto f = field(c.text);
    std::vector<char32_t> drawn;
    for (const auto& glyph : f->_layout().lines()[0].glyphs) drawn.push_back(glyph.codePoint);
    EXPECT_EQ(drawn, c.drawn) << testing::PrintToString(c.text);
    const int32_t asWellFormed = field(runtime::utf16::toWellFormedUtf8(c.text))->get_textWidth();
    EXPECT_EQ(f->get_textWidth(), asWellFormed) << testing::PrintToString(c.text);
  }
}

TEST_F(TextFieldLayoutTest, HardBreaksOnlyInMultilineFields) {
  struct Case {
    const char* text;
    bool multiline;
    int32_t lines;
  };
  const Case cases[] = {
      {"ab\ncd", true, 2},  {"ab\rcd", true, 2},   {"ab\r\ncd", true, 2}, {"ab\n\ncd", true, 3},
      {"ab\n", true, 2},    {"\n", true, 2},       {"ab\ncd", false, 1},  {"ab\r\ncd\n", false, 1},
  };
  for (const Case& c : cases) {
    auto f = field(c.text, c.multiline);
    EXPECT_EQ(f->get_numLines(), c.lines) << c.text;
    if (c.multiline) {
      EXPECT_EQ(f->get_textHeight(), 8 * c.lines) << c.text;
    }
  }
  EXPECT_EQ(lineTexts(*field("ab\r\ncd")), (std::vector<std::string>{"ab", "cd"}));
}

TEST_F(TextFieldLayoutTest, WrapTakesWholeWordsAndUsesUpOneSpace) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"aaaa bbbbb cccc", {"aaaa bbbbb", "cccc"}},  // the first line is exactly full
      {"aaaa bbbbb  cc", {"aaaa bbbbb", " cc"}},   // a second space starts the next line
      {"abcdefghijklmnop", {"abcdefghij", "klmnop"}},  // a long word breaks where the line is full
      {"ab abcdefghijklm", {"ab", "abcdefghij", "klm"}},
      {"aaaa bbbbb\ncccc", {"aaaa bbbbb", "cccc"}},  // the used-up space as a break: same lines
      {"a b c d e f g", {"a b c d e", "f g"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lineTexts(*wrapped(c.text)), c.lines) << c.text;
  auto f = wrapped("aaaa bbbbb cccc");
  EXPECT_EQ(f->get_textWidth(), 40);
  EXPECT_EQ(f->get_textHeight(), 16);
  // Without wrap the same text is one line however narrow the box.
  f->set_wordWrap(false);
  EXPECT_EQ(f->get_numLines(), 1);
  EXPECT_EQ(f->get_textWidth(), 60);
}

TEST_F(TextFieldLayoutTest, AutoSizeWithWrapKeepsTheWidthAndFollowsTheHeight) {
  auto f = wrapped("aaaa bbbbb cccc");
  f->set_autoSize(TextFieldAutoSize::LEFT);
  EXPECT_EQ(f->get_width(), 44);
  EXPECT_EQ(f->get_height(), 20);
  EXPECT_EQ(f->get_numLines(), 2);
}

TEST_F(TextFieldLayoutTest, LinesAlignWithinTheBox) {
  EXPECT_EQ(firstPen(*wrapped("ab"), 0), 2);
  EXPECT_EQ(firstPen(*wrapped("ab", TextFormatAlign::LEFT), 0), 2);
  EXPECT_EQ(firstPen(*wrapped("ab", TextFormatAlign::CENTER), 0), 2 + 16);
  EXPECT_EQ(firstPen(*wrapped("abc", TextFormatAlign::CENTER), 0), 2 + 14);  // floor of 14.0
  EXPECT_EQ(firstPen(*wrapped("ab", TextFormatAlign::RIGHT), 0), 2 + 32);
  EXPECT_EQ(firstPen(*wrapped("ab", 99), 0), 2);  // unknown codes align left
  // Justified lines spread the rest over their spaces, except a paragraph's last line.
  auto justified = wrapped("aaa bbb ccc ddd", TextFormatAlign::JUSTIFY);
  const auto& lines = justified->_layout().lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].glyphs.at(4).penX, 2 + 16 + 12);  // "aaa bbb" fills 28 of 40 pixels
  EXPECT_EQ(lines[1].glyphs.at(4).penX, 2 + 16);
  // Under autosize without wrap lines align within the widest one.
  auto centred = field("abcd\nab", true, TextFormatAlign::CENTER);
  centred->set_autoSize(TextFieldAutoSize::LEFT);
  EXPECT_EQ(firstPen(*centred, 0), 2);
  EXPECT_EQ(firstPen(*centred, 1), 2 + 4);
}

TEST_F(TextFieldLayoutTest, LinesTakeTheLargestSizeAndTheLeading) {
  auto f = field("ab\ncd");
  auto big = runtime::make<TextFormat>();
  big->size = 16;
  f->setTextFormat(big, 1);
  const auto& lines = f->_layout().lines();
  EXPECT_EQ(lines[0].height, 16);  // ceil(12.8 + 3.2)
  EXPECT_EQ(lines[0].baseline, 2 + 13);  // round(12.8)
  EXPECT_EQ(lines[1].top, 2 + 16);
  EXPECT_EQ(f->get_textWidth(), 12);
  EXPECT_EQ(f->get_textHeight(), 24);
  auto spaced = runtime::make<TextFormat>();
  spaced->leading = 3;
  f->setTextFormat(spaced);
  EXPECT_EQ(f->get_textHeight(), 19 + 11);
}

TEST_F(TextFieldLayoutTest, HugeLeadingSaturatesTheMetrics) {
  auto f = field("ab\ncd\nef");
  auto spaced = runtime::make<TextFormat>();
  spaced->leading = INT32_MAX;
  f->setTextFormat(spaced);
  f->set_autoSize(TextFieldAutoSize::LEFT);
  const auto& lines = f->_layout().lines();
  EXPECT_EQ(lines[0].height, INT32_MAX);
  EXPECT_EQ(lines[2].top, INT32_MAX);
  EXPECT_EQ(f->get_textHeight(), INT32_MAX - 2);  // the bottom stops at INT32_MAX, below the gutter
  EXPECT_EQ(f->get_height(), 2.0 + INT32_MAX);
  spaced->leading = INT32_MIN;
  f->setTextFormat(spaced);
  EXPECT_EQ(f->get_textHeight(), INT32_MIN);
  EXPECT_FALSE(f->_image());  // no box to draw
}

TEST_F(TextFieldLayoutTest, TheBoxIsTheFieldsOwnThroughTheBaseClass) {
  auto f = field("Hello");
  lumo::display::DisplayObject& object = *f;
  object.set_width(200);
  object.set_height(30);
  EXPECT_EQ(f->get_width(), 200);
  EXPECT_EQ(object.get_width(), 200);
  EXPECT_EQ(object.get_height(), 30);
  EXPECT_EQ(f->get_scaleX(), 1);
  EXPECT_EQ(f->get_scaleY(), 1);
  ASSERT_TRUE(f->_image());
  EXPECT_EQ(f->_image()->get_width(), 200);
  f->set_autoSize(TextFieldAutoSize::LEFT);
  EXPECT_EQ(object.get_width(), 24);
  EXPECT_EQ(object.get_height(), 12);
}

TEST_F(TextFieldLayoutTest, FractionalSizesStillGiveWholeMetrics) {
  auto f = field("abc");
  auto odd = runtime::make<TextFormat>();
  odd->size = 7;
  f->setTextFormat(odd);
  EXPECT_EQ(f->get_textWidth(), 11);  // ceil(10.5)
  EXPECT_EQ(f->get_textHeight(), 7);
}

} // namespace
