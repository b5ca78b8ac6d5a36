/*
 * Lays out the bar from the window width and paints it from the same parts, which the box also
 * hit-tests. drawTitleBar does not shorten the title: the caller cuts it to titleRoom first.
 */
#include "kiln/system/errorbox/ErrorBoxTitleBar.h"

namespace kiln::system::errorbox {

namespace {
constexpr int32_t kTitleInset = 12, kCrossHalf = 5;
constexpr double kCrossThickness = 2;
constexpr uint32_t kBar = 0xFF2D3A4A, kTitle = 0xFFFFFFFF, kCloseHovered = 0xFFC42B1C, kClosePressed = 0xFF8F1E14;
} // namespace

TitleBarParts titleBarAt(int32_t width, int32_t titleHeight) {
  TitleBarParts parts;
  parts.bar = {0, 0, width, kTitleBarHeight};
  parts.close = {width - kTitleBarHeight, 0, width, kTitleBarHeight};
  parts.titleX = kTitleInset;
  // Centred in the bar: a title 20 pixels high starts at (32 - 20) / 2 = 6.
  parts.titleTop = (kTitleBarHeight - titleHeight) / 2;
  return parts;
}

// An inset on both sides: at width 460 the button starts at 428, leaving 428 - 12 - 12 = 404.
int32_t titleRoom(const TitleBarParts& parts) { return parts.close.left - parts.titleX - kTitleInset; }

void drawTitleBar(render::BoxTextCanvas& canvas, const TitleBarParts& parts, const render::BoxTextLayout& title,
                  ButtonLook close) {
  canvas.fill(parts.bar, kBar);
  // After the bar's fill, which covers this area too and would hide it.
  if (close != ButtonLook::Normal) canvas.fill(parts.close, close == ButtonLook::Pressed ? kClosePressed : kCloseHovered);
  canvas.drawText(title, parts.titleX, parts.titleTop, kTitle);
  const double x = (parts.close.left + parts.close.right) / 2.0, y = (parts.close.top + parts.close.bottom) / 2.0;
  canvas.drawLine(x - kCrossHalf, y - kCrossHalf, x + kCrossHalf, y + kCrossHalf, kCrossThickness, kTitle);
  canvas.drawLine(x - kCrossHalf, y + kCrossHalf, x + kCrossHalf, y - kCrossHalf, kCrossThickness, kTitle);
}

} // namespace kiln::system::errorbox
