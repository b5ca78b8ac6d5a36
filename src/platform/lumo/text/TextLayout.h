#pragma once
// Lines, glyph positions and whole-pixel metrics of a text field's text. Every box has a 2-pixel
// gutter; advances are unhinted, without kerning; line heights are whole pixels.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lumo/text/Font.h"
#include "lumo/text/TextFormat.h"
#include "lumo/text/TextFormatAlign.h"

namespace backend::freetype {
class FontFace;
}

namespace lumo::text {

// The attributes of one character, every one set.
struct CharFormat {
  std::string font = Font::DEFAULT_FONT;
  double size = 12;
  uint32_t color = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int32_t align = TextFormatAlign::LEFT;
  int32_t leading = 0;

  // This format with the attributes that format sets.
  CharFormat with(const TextFormat& format) const;
  bool operator==(const CharFormat&) const = default;
};

struct LayoutGlyph {
  int32_t index = 0;  // UTF-16 index of the character
  char32_t codePoint = 0;
  double penX = 0;  // box pixels; drawn at the rounded value
};

struct LayoutLine {
  int32_t begin = 0;  // UTF-16 units [begin, end), without a consumed space or a hard break
  int32_t end = 0;
  double width = 0;  // the advances of its characters
  int32_t top = 0;
  int32_t height = 0;
  int32_t baseline = 0;
  std::vector<LayoutGlyph> glyphs;
};

struct LayoutOptions {
  bool multiline = false;  // "\n", "\r" and "\r\n" break lines
  bool wordWrap = false;
  double boxWidth = 100;  // wrapping and alignment use boxWidth − 4
  bool widthFollowsText = false;  // autosize without wrap: alignment within textWidth
};

class TextLayout {
public:
  TextLayout(const std::u16string& text, const std::vector<CharFormat>& formats, const CharFormat& defaults,
             const LayoutOptions& options);

  const std::vector<LayoutLine>& lines() const { return lines_; }  // at least one
  int32_t textWidth() const { return textWidth_; }  // ceil of the widest line
  int32_t textHeight() const { return textHeight_; }  // the line heights; 0 for no text
  // The face used for a font name (the fallback for unknown ones); null when none can be read.
  const backend::freetype::FontFace* face(const std::string& fontName);

private:
  struct Span {
    int32_t begin, end;
    bool lastOfParagraph;
    int32_t paragraph = 0;  // where its paragraph begins
  };
  double advance(int32_t index);
  double ascent(const CharFormat& format);
  double descent(const CharFormat& format);
  bool isSecondHalf(int32_t index) const;  // the low half of a surrogate pair
  char32_t codePointAt(int32_t index) const;
  // The three steps of laying out: lines by breaks and wrapping, their metrics, the pens.
  std::vector<Span> breakParagraphs(const LayoutOptions& options, double available);
  void wrapParagraph(int32_t begin, int32_t end, double available, std::vector<Span>& spans);
  void measureLines(const std::vector<Span>& spans);
  void placeGlyphs(const std::vector<Span>& spans, double alignWidth);

  std::u16string text_;
  std::vector<CharFormat> formats_;
  CharFormat defaults_;
  std::map<std::string, std::shared_ptr<backend::freetype::FontFace>> faces_;
  std::vector<LayoutLine> lines_;
  int32_t textWidth_ = 0;
  int32_t textHeight_ = 0;
};

} // namespace lumo::text
