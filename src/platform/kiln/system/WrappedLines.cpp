/*
 * Breaks text into lines no wider than a given width, measured by the caller's advance for each
 * character, and shortens a list of lines that is too long. wrapLines splits at newlines and hands
 * each paragraph to wrapParagraph, which appends to one shared list.
 */
#include "kiln/system/WrappedLines.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace kiln::system {

namespace {
bool breaksAfter(char32_t c) { return c == U' ' || c == U'/'; }

std::u32string withoutTrailingBlanks(std::u32string_view line) {
  while (!line.empty() && line.back() == U' ') line.remove_suffix(1);
  return std::u32string(line);
}

// Takes as many characters as fit, then cuts after the last space or slash among them, or mid-word
// when there is none. With a width of 5 and advances of 1, "ab cdef" stops at "e", goes back to
// the space and gives "ab" and "cdef". An empty paragraph still gives one empty line.
void wrapParagraph(std::u32string_view text, double width, const std::function<double(char32_t)>& advanceOf,
                   std::vector<std::u32string>& lines) {
  size_t start = 0;
  while (true) {
    double used = 0;
    size_t end = start, lastBreak = start;
    for (; end < text.size(); ++end) {
      const double wider = used + advanceOf(text[end]);
      // The first character is taken even when it alone is too wide; otherwise the loop would
      // never advance.
      if (wider > width && end > start) break;
      used = wider;
      if (breaksAfter(text[end])) lastBreak = end + 1;
    }
    if (end == text.size()) {
      lines.push_back(withoutTrailingBlanks(text.substr(start)));
      return;
    }
    const size_t cut = lastBreak > start ? lastBreak : end;
    lines.push_back(withoutTrailingBlanks(text.substr(start, cut - start)));
    start = cut;
    while (start < text.size() && text[start] == U' ') ++start;
    if (start == text.size()) return;
  }
}
} // namespace

std::vector<std::u32string> wrapLines(std::u32string_view text, double width,
                                      const std::function<double(char32_t)>& advanceOf) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = std::min(text.find(U'\n', start), text.size());
    wrapParagraph(text.substr(start, end - start), width, advanceOf, lines);
    if (end == text.size()) return lines;
    start = end + 1;
  }
}

std::vector<std::u32string> keepingBothEnds(std::vector<std::u32string> lines, size_t room,
                                            const std::u32string& marker) {
  room = std::max<size_t>(1, room);
  if (lines.size() <= room) return lines;
  if (room == 1) return {lines.back()};
  // The marker takes one line and the end gets the odd one: 10 lines in a room of 6 keep 2, the
  // marker and 3.
  const size_t first = (room - 1) / 2, last = room - 1 - first;
  lines.erase(lines.begin() + std::ptrdiff_t(first), lines.end() - std::ptrdiff_t(last));
  lines.insert(lines.begin() + std::ptrdiff_t(first), marker);
  return lines;
}

} // namespace kiln::system
