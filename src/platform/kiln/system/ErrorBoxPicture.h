#pragma once
// What the fatal error's box of the game's own shows at one window size: the message wrapped in
// the engine's embedded font (it needs no game file), and an "OK" button at the bottom right, as
// the rows a window takes. Lines past the window's height end in "...".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/FrameRows.h"
#include "render/RenderTypes.h"

namespace backend::freetype {
class FontFace;
}

namespace kiln::system {

class ErrorBoxPicture : public render::FrameRows {
public:
  enum class ButtonLook { Normal, Hovered, Pressed };

  // Null when the embedded font cannot be read.
  static std::unique_ptr<ErrorBoxPicture> make(const std::string& message);
  ~ErrorBoxPicture() override;

  // The size the message asks for: a fixed width, as tall as its lines (within a limit).
  void preferredSize(int32_t& width, int32_t& height) const;
  // Draws the box at the size, the button as it looks.
  void draw(int32_t width, int32_t height, ButtonLook look);
  // Whether the point (window pixels) lies on the button as last drawn.
  bool onButton(double x, double y) const;

  int32_t frameWidth() const override { return width_; }
  int32_t frameHeight() const override { return height_; }
  void writeRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const override;

  // State below is read by tests and friends; not part of the interface.
  static constexpr int32_t kPreferredWidth = 460, kMaxHeight = 560;
  const std::vector<std::u32string>& _linesShown() const { return shown_; }
  const render::PixelClip& _button() const { return button_; }

private:
  ErrorBoxPicture() = default;
  double advance(char32_t c) const;
  int32_t lineHeight() const;
  std::vector<std::u32string> linesAt(int32_t width) const;
  std::vector<std::u32string> linesThatFit(int32_t width, int32_t height) const;
  void fill(const render::PixelClip& area, uint32_t colour);
  void drawText(std::u32string_view text, double x, int32_t baseline, uint32_t colour);
  void drawButton(ButtonLook look);

  std::shared_ptr<backend::freetype::FontFace> face_;
  std::u32string message_;
  int32_t width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;  // 0xAARRGGBB, opaque
  std::vector<std::u32string> shown_;
  render::PixelClip button_;
};

} // namespace kiln::system
