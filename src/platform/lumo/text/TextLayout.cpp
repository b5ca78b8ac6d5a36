/*
 * Breaks text into lines, measures them and places one glyph per character, all within the
 * constructor. breakParagraphs yields spans of UTF-16 indices, measureLines turns each span into a
 * line with the same position in lines_, and placeGlyphs relies on that pairing and on the widths
 * already measured. All widths come from advance(), so wrapping, measuring and placing agree with
 * one another. Faces are looked up by name through Font and cached for the life of the layout.
 */
#include "lumo/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "backend/freetype/FontFace.h"
#include "runtime/Number.h"

namespace lumo::text {

// Attributes of TextFormat not listed here, such as url and the margins, are not carried into the
// result.
CharFormat CharFormat::with(const TextFormat& format) const {
  CharFormat result = *this;
  if (format.font) result.font = *format.font;
  if (format.size) result.size = *format.size;
  if (format.color) result.color = *format.color;
  if (format.bold) result.bold = *format.bold;
  if (format.italic) result.italic = *format.italic;
  if (format.underline) result.underline = *format.underline;
  if (format.align) result.align = *format.align;
  if (format.leading) result.leading = *format.leading;
  return result;
}

namespace {

bool isHighHalf(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLowHalf(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }
bool isSpace(char16_t unit) { return unit == u' '; }

int32_t saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Without a readable face, characters still take room so that texts keep their shape.
constexpr double kNoFaceAdvance = 0.5;
// Ascent and descent together make one em: at size 20 they are 16 and 4, and a character is 10
// wide.
constexpr double kNoFaceAscent = 0.8;
constexpr double kNoFaceDescent = 0.2;

} // namespace

TextLayout::TextLayout(const std::u16string& text, const std::vector<CharFormat>& formats,
                       const CharFormat& defaults, const LayoutOptions& options)
    : text_(text), formats_(formats), defaults_(defaults) {
  // Takes off the 2-pixel gutter on both sides: a box of 100 leaves 96.
  const double available = options.boxWidth - 4;
  const std::vector<Span> spans = breakParagraphs(options, available);
  measureLines(spans);
  // When the box follows the text, lines align within the widest one, so textWidth_ must have been
  // measured before this call.
  placeGlyphs(spans, options.widthFollowsText ? textWidth_ : available);
}

std::vector<TextLayout::Span> TextLayout::breakParagraphs(const LayoutOptions& options, double available) {
  const int32_t length = static_cast<int32_t>(text_.size());
  std::vector<Span> spans;
  int32_t begin = 0;
  // Runs one step past the last unit so that the end of the text closes the final paragraph. An
  // empty text thus gives one empty span, and "a\n" with multiline gives [0, 1) and [2, 2).
  for (int32_t i = 0; i <= length; ++i) {
    bool atEnd = i == length;
    bool hardBreak = !atEnd && options.multiline && (text_[i] == u'\n' || text_[i] == u'\r');
    if (!atEnd && !hardBreak) continue;
    size_t first = spans.size();
    if (options.wordWrap) {
      wrapParagraph(begin, i, available, spans);
    } else {
      spans.push_back({begin, i, true});
    }
    // Every line of a wrapped paragraph remembers where the paragraph began, because placeGlyphs
    // takes the alignment from that character.
    for (size_t k = first; k < spans.size(); ++k) spans[k].paragraph = begin;
    // "\r\n" counts as one break: in "a\r\nb" the next paragraph begins at 3, with no empty line
    // between.
    if (hardBreak && text_[i] == u'\r' && i + 1 < length && text_[i + 1] == u'\n') ++i;
    begin = i + 1;
  }
  return spans;
}

void TextLayout::measureLines(const std::vector<Span>& spans) {
  double widest = 0;
  int64_t top = 2;  // 64 bits with saturated lines: any leading stays within int32_t
  for (const Span& span : spans) {
    LayoutLine line;
    line.begin = span.begin;
    line.end = span.end;
    double up = 0, down = 0;
    if (span.begin == span.end) {
      up = ascent(defaults_);
      down = descent(defaults_);
    }
    for (int32_t i = span.begin; i < span.end; ++i) {
      up = std::max(up, ascent(formats_[i]));
      down = std::max(down, descent(formats_[i]));
      line.width += advance(i);
    }
    const CharFormat& first = span.begin < span.end ? formats_[span.begin] : defaults_;
    line.top = saturate(top);
    // The leading of the line's first character applies to the whole line. With ascent 16, descent
    // 4 and leading 2, the first line has top 2, height 22 and baseline 18, and the next begins at
    // 24.
    line.height = saturate(int64_t{runtime::toInt(std::ceil(up + down))} + first.leading);
    line.baseline = saturate(top + runtime::toInt(std::round(up)));
    top = saturate(top + line.height);
    widest = std::max(widest, line.width);
    lines_.push_back(std::move(line));
  }
  textWidth_ = runtime::toInt(std::ceil(widest));
  // An empty text still has one line in lines_, but its height is reported as 0.
  textHeight_ = text_.empty() ? 0 : saturate(top - 2);
}

void TextLayout::placeGlyphs(const std::vector<Span>& spans, double alignWidth) {
  const int32_t length = static_cast<int32_t>(text_.size());
  for (size_t k = 0; k < lines_.size(); ++k) {
    LayoutLine& line = lines_[k];
    int32_t paragraph = spans[k].paragraph;
    int32_t align = paragraph < length ? formats_[paragraph].align : defaults_.align;
    double extra = alignWidth - line.width;
    double pen = 2;
    double perSpace = 0;
    if (align == TextFormatAlign::CENTER) {
      // Rounded down to whole pixels: 7 spare pixels start the line at 5. A line wider than the
      // space has negative extra and may start left of the gutter.
      pen = 2 + std::floor(extra / 2);
    } else if (align == TextFormatAlign::RIGHT) {
      pen = 2 + extra;
    } else if (align == TextFormatAlign::JUSTIFY && !spans[k].lastOfParagraph && extra > 0) {
      int32_t spaces = 0;
      for (int32_t i = line.begin; i < line.end; ++i) spaces += isSpace(text_[i]) ? 1 : 0;
      // 12 spare pixels over 3 spaces widen each by 4. The last line of a paragraph never gets
      // here and stays at the left.
      if (spaces > 0) perSpace = extra / spaces;
    }
    for (int32_t i = line.begin; i < line.end; ++i) {
      if (!isSecondHalf(i)) line.glyphs.push_back({i, codePointAt(i), pen});
      pen += advance(i);
      if (isSpace(text_[i])) pen += perSpace;
    }
  }
}

// Takes words greedily, each with the spaces before it, until one no longer fits. With 10 pixels
// per character and 50 available, "ab cd ef" gives "ab cd", which fits exactly, and then "ef". An
// empty paragraph yields one empty span.
void TextLayout::wrapParagraph(int32_t begin, int32_t end, double available, std::vector<Span>& spans) {
  int32_t start = begin;
  while (true) {
    double x = 0;
    int32_t i = start;
    int32_t lastWordEnd = -1;
    bool cut = false;
    while (i < end) {
      int32_t wordStart = i;
      double wordX = x;
      while (wordStart < end && isSpace(text_[wordStart])) wordX += advance(wordStart++);
      if (wordStart == end) break;  // trailing spaces stay on the line
      int32_t wordEnd = wordStart;
      while (wordEnd < end && !isSpace(text_[wordEnd])) wordX += advance(wordEnd++);
      if (wordX <= available) {
        x = wordX;
        i = lastWordEnd = wordEnd;
        continue;
      }
      cut = true;
      if (lastWordEnd >= 0) {
        // The space after the last whole word is used up by the break.
        spans.push_back({start, lastWordEnd, false});
        // Only one space is dropped; further spaces begin the next line.
        start = lastWordEnd + 1;
      } else {
        // A word wider than the line: as many characters as fit, at least one.
        int32_t stop = start;
        double width = 0;
        while (stop < end) {
          double w = advance(stop);
          // The first character is taken whatever its width, so each round makes progress, and a
          // surrogate pair is never split between lines.
          if (stop > start && !isSecondHalf(stop) && width + w > available) break;
          width += w;
          ++stop;
        }
        spans.push_back({start, stop, stop >= end});
        start = stop;
        // The paragraph ended with this piece; another round would add an empty line.
        if (start >= end) return;
      }
      break;
    }
    if (!cut) {
      spans.push_back({start, end, true});
      return;
    }
  }
}

const backend::freetype::FontFace* TextLayout::face(const std::string& fontName) {
  auto found = faces_.find(fontName);
  // A null face is cached as well. A font registered under this name later is not seen until a new
  // layout is made.
  if (found == faces_.end()) found = faces_.emplace(fontName, Font::_faceFor(fontName)).first;
  return found->second.get();
}

bool TextLayout::isSecondHalf(int32_t index) const {
  return index > 0 && isLowHalf(text_[index]) && isHighHalf(text_[index - 1]);
}

char32_t TextLayout::codePointAt(int32_t index) const {
  char16_t unit = text_[index];
  if (isHighHalf(unit) && index + 1 < static_cast<int32_t>(text_.size()) && isLowHalf(text_[index + 1]))
    return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text_[index + 1]) - 0xDC00);
  return isHighHalf(unit) || isLowHalf(unit) ? U'\uFFFD' : unit;  // half a pair has no glyph of its own
}

double TextLayout::advance(int32_t index) {
  // The first half already carries the width of the whole pair.
  if (isSecondHalf(index)) return 0;
  const CharFormat& format = formats_[index];
  const backend::freetype::FontFace* f = face(format.font);
  if (!f) return kNoFaceAdvance * format.size;
  // Scales font units to pixels: 600 units at size 20 with 1000 units per em give 12.
  return f->advanceUnits(codePointAt(index)) * format.size / f->metrics().unitsPerEm;
}

double TextLayout::ascent(const CharFormat& format) {
  const backend::freetype::FontFace* f = face(format.font);
  if (!f) return kNoFaceAscent * format.size;
  return f->metrics().ascender * format.size / f->metrics().unitsPerEm;
}

double TextLayout::descent(const CharFormat& format) {
  const backend::freetype::FontFace* f = face(format.font);
  if (!f) return kNoFaceDescent * format.size;
  // The descender is negative below the baseline, so the sign is turned to give a distance that
  // can be added to the ascent.
  return -f->metrics().descender * format.size / f->metrics().unitsPerEm;
}

} // namespace lumo::text
