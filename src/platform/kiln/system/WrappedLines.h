#pragma once
// A text broken into the lines that fit a width, for a box of fixed width: at a blank or after a
// "/" where the line has one (a path breaks between its folders), inside a word only where a word
// alone is too wide. A line end in the text ends a line; blanks around a break are dropped.
#include <functional>
#include <string_view>
#include <vector>

namespace kiln::system {

// The lines, each at most `width` wide by advanceOf (one character a line where even one is too
// wide).
std::vector<std::u32string> wrapLines(std::u32string_view text, double width,
                                      const std::function<double(char32_t)>& advanceOf);

} // namespace kiln::system
