#pragma once
// What the fatal error's box of the game's own shows at one window size: a title bar of its own,
// the message wrapped in the engine's embedded font (it needs no game file) and the system's fonts
// for the characters that font lacks, and an "OK" button at the bottom right, as the rows a window
// takes. Lines past the window's height give way in the middle of the message, so that its end
// (the reason) always shows. At every size from minimumSize() up, no line is wider than the
// margins and every part lies inside the window, in its own place.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kiln/system/ErrorBoxTitleBar.h"
#include "render/FrameRows.h"
#include "render/RenderTypes.h"

namespace backend::freetype {
class FontFace;
}

namespace kiln::system {

class BoxCanvas;
class FontChain;

class ErrorBoxPicture : public render::FrameRows {
public:
  using ButtonLook = kiln::system::ButtonLook;
  enum class Part { None, TitleBar, Close, Button };

  // Null when the embedded font cannot be read.
  static std::unique_ptr<ErrorBoxPicture> make(const std::string& title, const std::string& message);
  ~ErrorBoxPicture() override;

  // The size the message asks for on a screen whose usable area is screenWidth x screenHeight: a
  // fixed width, as tall as its lines, both within the screen with room left for a panel (and no
  // smaller than the minimum).
  void preferredSize(int32_t screenWidth, int32_t screenHeight, int32_t& width, int32_t& height) const;
  // The smallest size the box keeps its parts apart at.
  void minimumSize(int32_t& width, int32_t& height) const;
  // Draws the box at the size, its buttons as they look.
  void draw(int32_t width, int32_t height, ButtonLook ok, ButtonLook close);
  // The part under a point (window pixels) as last drawn.
  Part partAt(double x, double y) const;
  // The message's characters that no installed font has, drawn as the replacement glyph.
  const std::vector<char32_t>& missingCharacters() const;

  int32_t frameWidth() const override;
  int32_t frameHeight() const override;
  void writeRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const override;

  // State below is read by tests and friends; not part of the interface.
  static constexpr int32_t kPreferredWidth = 460, kMargin = 20;
  const std::u32string& _message() const { return message_; }  // as code points, tabs as blanks
  const std::vector<std::u32string>& _linesShown() const { return shown_; }
  double _widthOf(const std::u32string& text) const;
  int32_t _lineHeight() const { return lineHeight_; }
  const render::PixelClip& _button() const { return button_; }
  const TitleBarParts& _titleBar() const { return titleBar_; }

private:
  ErrorBoxPicture();
  std::vector<std::u32string> linesAt(int32_t width) const;
  std::vector<std::u32string> linesThatFit(int32_t width, int32_t height) const;
  int32_t heightFor(size_t lines) const;
  void drawButton(ButtonLook look);

  std::unique_ptr<FontChain> fonts_;
  std::unique_ptr<BoxCanvas> canvas_;
  std::u32string title_, message_;
  int32_t ascent_ = 0, descent_ = 0, lineHeight_ = 1, capHeight_ = 0;
  std::vector<std::u32string> shown_;
  render::PixelClip button_;
  TitleBarParts titleBar_;
};

} // namespace kiln::system
