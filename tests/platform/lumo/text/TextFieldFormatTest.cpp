// Per-character attributes: which characters setTextFormat reaches, the range error, and what a
// text write and the default format do to them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "lumo/errors/RangeError.h"
#include "lumo/text/TextField.h"
#include "lumo/text/TextFormat.h"
#include "runtime/Make.h"

namespace {

using lumo::text::TextField;
using lumo::text::TextFormat;

constexpr uint32_t kRed = 0xFF0000;

std::shared_ptr<TextFormat> colour(uint32_t rgb) { return runtime::make<TextFormat>(std::nullopt, std::nullopt, rgb); }

// The characters of the field that have the given colour, as a string of 0 and 1.
std::string marked(const TextField& field, uint32_t rgb) {
  std::string result;
  for (int32_t i = 0; i < static_cast<int32_t>(field.get_text().size()); ++i)
    result += field._charFormat(i).color == rgb ? '1' : '0';
  return result;
}

struct RangeCase {
  int32_t begin;
  int32_t end;
  const char* reached;  // null: the range error
};

TEST(TextFieldFormatTest, SetTextFormatReachesTheCharactersOfItsIndexRules) {
  const RangeCase cases[] = {
      {-1, -1, "111111"},  // the whole text
      {-1, 3, "111000"},   // from the start
      {-1, 0, "000000"},   // from the start to 0: nothing
      {2, -1, "001000"},   // one character
      {5, -1, "000001"},   // the last character alone
      {0, 6, "111111"},    {5, 6, "000001"},
      {3, 3, "000000"},    // equal ends change nothing, also outside the text
      {0, 0, "000000"},    {9, 9, "000000"},
      {-2, 3, nullptr},    // negative start
      {-5, -1, nullptr},   // negative start, one character
      {1, 0, nullptr},     // end below 1
      {4, 2, nullptr},     // end before start
      {6, -1, nullptr},    // one character at the end
      {6, 7, nullptr},     // start at the length
      {0, 7, nullptr},     // end past the length
      {-1, 7, nullptr},
      {INT32_MAX, -1, nullptr},  // one character past the largest index
      {INT32_MAX, INT32_MAX - 1, nullptr},
  };
  for (const RangeCase& c : cases) {
    auto field = runtime::make<TextField>();
    field->set_text("abcdef");
    std::string where = std::to_string(c.begin) + ", " + std::to_string(c.end);
    if (c.reached) {
      field->setTextFormat(colour(kRed), c.begin, c.end);
      EXPECT_EQ(marked(*field, kRed), c.reached) << where;
    } else {
      try {
        field->setTextFormat(colour(kRed), c.begin, c.end);
        ADD_FAILURE() << "no range error for " << where;
      } catch (const lumo::errors::RangeError& error) {
        EXPECT_STREQ(error.what(), "RangeError: text range out of bounds") << where;
        EXPECT_EQ(error.value().toString(), "RangeError: text range out of bounds") << where;
      }
      EXPECT_EQ(marked(*field, kRed), "000000") << where << ": a refused range changes nothing";
    }
  }
}

TEST(TextFieldFormatTest, TheWholeRangeOfAnEmptyTextIsNoError) {
  auto field = runtime::make<TextField>();
  EXPECT_NO_THROW(field->setTextFormat(colour(kRed)));
  EXPECT_THROW(field->setTextFormat(colour(kRed), 0, -1), lumo::errors::RangeError);
}

TEST(TextFieldFormatTest, IndicesCountUtf16Units) {
  auto field = runtime::make<TextField>();
  field->set_text("\xC3\xA9\xF0\x9F\x98\x80z");  // é, one character outside the basic plane, z: 4 units
  field->setTextFormat(colour(kRed), 3, 4);
  EXPECT_EQ(field->_charFormat(3).color, kRed);
  EXPECT_EQ(field->_charFormat(2).color, 0u);
  EXPECT_THROW(field->setTextFormat(colour(kRed), 4, 5), lumo::errors::RangeError);
}

TEST(TextFieldFormatTest, UnsetAttributesLeaveCharactersAsTheyAre) {
  auto field = runtime::make<TextField>();
  field->set_text("abcd");
  auto bold = runtime::make<TextFormat>();
  bold->bold = true;
  bold->size = 20;
  field->setTextFormat(bold, 0, 3);
  field->setTextFormat(colour(kRed), 2, 4);
  EXPECT_TRUE(field->_charFormat(0).bold);
  EXPECT_EQ(field->_charFormat(0).color, 0u);
  EXPECT_TRUE(field->_charFormat(2).bold);
  EXPECT_EQ(field->_charFormat(2).color, kRed);
  EXPECT_EQ(field->_charFormat(2).size, 20);
  EXPECT_FALSE(field->_charFormat(3).bold);
  EXPECT_EQ(field->_charFormat(3).size, 12);  // the built-in size
}

TEST(TextFieldFormatTest, ATextWriteGivesEveryCharacterTheDefaultFormat) {
  auto field = runtime::make<TextField>();
  auto blue = runtime::make<TextFormat>("Pocket Pixel Small", 8.0, 0x0000FFu);
  field->set_defaultTextFormat(blue);
  field->set_text("abc");
  field->setTextFormat(colour(kRed), 0, 2);
  EXPECT_EQ(marked(*field, kRed), "110");
  // A new default reaches only characters written after it.
  field->set_defaultTextFormat(colour(0x00FF00));
  EXPECT_EQ(marked(*field, 0x0000FF), "001");
  field->set_text("abc\r\nd");
  EXPECT_EQ(field->get_text(), "abc\r\nd");  // kept exactly as written
  EXPECT_EQ(marked(*field, 0x00FF00), "111111");
  // The new default replaced the old one whole: its unset size is the built-in one again.
  EXPECT_EQ(field->_charFormat(0).size, 12);
}

TEST(TextFieldFormatTest, TheDefaultFormatIsCopiedBothWays) {
  auto field = runtime::make<TextField>();
  auto format = colour(kRed);
  field->set_defaultTextFormat(format);
  format->color = 0x123456u;
  auto read = field->get_defaultTextFormat();
  EXPECT_EQ(read->color, std::optional<uint32_t>(kRed));
  EXPECT_FALSE(read->size.has_value());
  read->color = 0x654321u;
  EXPECT_EQ(field->get_defaultTextFormat()->color, std::optional<uint32_t>(kRed));
}

TEST(TextFieldFormatTest, TextColourColoursEveryCharacterAndTheDefault) {
  auto field = runtime::make<TextField>();
  field->set_text("ab");
  field->setTextFormat(colour(kRed), 0, 1);
  field->set_textColor(0x00FF00);
  EXPECT_EQ(marked(*field, 0x00FF00), "11");
  field->set_text("xyz");
  EXPECT_EQ(marked(*field, 0x00FF00), "111");
}

} // namespace
