#pragma once
// What the fatal error's box lays its text out and draws its pixels with. The back end behind it
// (Pango, cairo, fontconfig) is a module of its own beside the program, loaded only when a box is
// about to show, so that a start without a box maps none of those libraries. Everything here is
// made by the module's BoxText and handed back only to it; the module is never unloaded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/FrameRows.h"
#include "render/RenderTypes.h"

namespace render {

class BoxTextLayout;

// The fonts a box's texts are laid out in, made once for all of them.
class BoxTextFonts {
public:
  virtual ~BoxTextFonts() = default;
  // `text` is well-formed UTF-8 without NUL; its line ends start new paragraphs.
  virtual std::unique_ptr<BoxTextLayout> layout(std::string text) const = 0;
};

// A text laid out in bidirectional order and shaped, broken into lines at a width; where it must
// fit a height its middle gives way to "…". A character no font has is drawn as U+FFFD.
class BoxTextLayout {
public:
  virtual ~BoxTextLayout() = default;
  // Lines broken between words (inside one where it alone is too wide) to fit width pixels.
  virtual void wrapTo(int32_t width) = 0;
  // As many lines as fit height pixels (one at least), the last ending the text with the rest's
  // middle given way; 0 lifts the limit.
  virtual void keepWithin(int32_t height) = 0;
  // One line whose end gives way where it is wider than width pixels.
  virtual void endWithin(int32_t width) = 0;
  // The logical size in pixels, rounded up.
  virtual int32_t width() const = 0;
  virtual int32_t height() const = 0;
  struct Line {
    size_t start = 0, end = 0;  // bytes of the text; an ellipsized line spans what it leaves out
    int32_t width = 0;          // pixels, rounded up
  };
  virtual std::vector<Line> lines() const = 0;
  virtual bool givesWay() const = 0;
  // The characters drawn as U+FFFD since no font has them, each once, in the text's order.
  virtual const std::vector<char32_t>& missing() const = 0;
  virtual const std::string& text() const = 0;
};

// The box's pixels: filled rectangles, lines and laid-out text, clipped to the canvas, opaque.
class BoxTextCanvas : public FrameRows {
public:
  // A new canvas of the size (at least 1 x 1), all of it the colour (0xAARRGGBB, opaque).
  virtual void reset(int32_t width, int32_t height, uint32_t colour) = 0;
  virtual void fill(const PixelClip& area, uint32_t colour) = 0;
  // An anti-aliased line of the thickness from one point to another (pixel coordinates).
  virtual void drawLine(double x0, double y0, double x1, double y1, double thickness, uint32_t colour) = 0;
  // The text (laid out by the same BoxText) with its logical rectangle's top left corner at (x, y).
  virtual void drawText(const BoxTextLayout& text, double x, double y, uint32_t colour) = 0;
};

class BoxText {
public:
  // The own font (TrueType bytes) under `family`, at an em size of sizePx pixels, then the
  // system's; `text` is all that will be drawn, in the player's `language` as the locale names it
  // ("ja_JP": a character Chinese and Japanese share takes its Japanese form), or the text
  // library's default where it is empty. Null when the fonts cannot be set up.
  virtual std::shared_ptr<const BoxTextFonts> fonts(const std::vector<uint8_t>& ownFont, const std::string& family,
                                                    double sizePx, const std::string& language,
                                                    std::string_view text) const = 0;
  virtual std::unique_ptr<BoxTextCanvas> canvas() const = 0;

protected:
  ~BoxText() = default;
};

// The module's file, beside the program, and what it exports (C linkage): the stamp of the build
// it is from (a string, the same in the program of that build) and its entry, which the program
// calls only when that stamp is its own.
constexpr char kBoxTextModule[] = "ozmira-boxtext.so";
constexpr char kBoxTextBuildSymbol[] = "ozmira_box_text_build";
constexpr char kBoxTextEntry[] = "ozmira_box_text";
using BoxTextEntry = const BoxText* (*)();

} // namespace render
