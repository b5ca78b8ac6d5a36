/*
 * Checks how a text is broken into lines of a given width and how a list of lines is shortened to
 * a given room. wrapLines gets its character widths from a function, so a simple count replaces a
 * real font and the expected lines can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/system/WrappedLines.h"

namespace {

using kiln::system::wrapLines;

// Every character one unit wide, "W" two: widths read as counts.
double advanceOf(char32_t c) { return c == U'W' ? 2 : 1; }

// With width 12, "cannot load" takes 11 and the next word would make 15, so the line breaks at the
// blank. With width 5, two "W" take 4 and a third would make 6.
TEST(WrappedLines, BreaksWhereALineIsFullAndKeepsEveryCharacterButTheBlanksAtABreak) {
  struct Case {
    const char* what;
    std::u32string text;
    double width;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      {"a text that fits", U"file not found", 20, {U"file not found"}},
      {"at the last blank that fits", U"cannot load the asset", 12, {U"cannot load", U"the asset"}},
      {"blanks around a break are dropped", U"one   two  ", 5, {U"one", U"two"}},
      {"a path between its folders", U"/tmp/game/assets/block.png", 12, {U"/tmp/game/", U"assets/", U"block.png"}},
      {"a word too long for a line, inside it", U"abcdefghij", 4, {U"abcd", U"efgh", U"ij"}},
      {"wide characters count as they are wide", U"WWW WW", 5, {U"WW", U"W", U"WW"}},
      {"a line end in the text, and an empty line", U"first\n\nthird", 20, {U"first", U"", U"third"}},
      {"narrower than one character: one a line", U"WW", 1, {U"W", U"W"}},
      {"an empty text is one empty line", U"", 10, {U""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(wrapLines(c.text, c.width, advanceOf), c.lines);
  }
}

} // namespace

namespace {

// The marker takes one of the places, and an odd place left over goes to the end: room 4 leaves
// three for lines, one from the start and two from the end.
TEST(WrappedLines, LinesPastTheRoomGiveWayInTheMiddleAndBothEndsStay) {
  struct Case {
    const char* what;
    std::vector<std::u32string> lines;
    size_t room;
    std::vector<std::u32string> kept;
  };
  const std::vector<std::u32string> five{U"a", U"b", U"c", U"d", U"e"};
  const Case cases[] = {
      {"room for all", five, 5, five},
      {"one too many", five, 4, {U"a", U"~", U"d", U"e"}},
      {"room for three", five, 3, {U"a", U"~", U"e"}},
      {"room for two: the marker and the end", five, 2, {U"~", U"e"}},
      {"room for one: the end", five, 1, {U"e"}},
      {"no room counts as one", five, 0, {U"e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kiln::system::keepingBothEnds(c.lines, c.room, U"~"), c.kept);
  }
}

} // namespace
