#pragma once
// A text broken into the lines that fit a width, for a box of fixed width: at a blank or after a
// "/" where the line has one (a path breaks between its folders), inside a word only where a word
// alone is too wide. A line end in the text ends a line; blanks around a break are dropped. Lines
// that do not fit a height give way in the middle, so that both ends of the text show (a long path
// at the start of a message, the reason at its end).
#include <functional>
#include <string_view>
#include <vector>

namespace kiln::system {

// The lines, each at most `width` wide by advanceOf (one character a line where even one is too
// wide).
std::vector<std::u32string> wrapLines(std::u32string_view text, double width,
                                      const std::function<double(char32_t)>& advanceOf);

// At most `room` of the lines (at least one): where there are more, the first ones and the last
// ones, the last ones at least as many, with the line `marker` between them in place of the rest
// (room for one line: the last).
std::vector<std::u32string> keepingBothEnds(std::vector<std::u32string> lines, size_t room,
                                            const std::u32string& marker);

} // namespace kiln::system
