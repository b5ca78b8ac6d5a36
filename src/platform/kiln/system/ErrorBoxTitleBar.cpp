/*
 * Places the parts of the title bar for a window width and paints them. The areas are computed
 * apart from the drawing, so the caller can keep them for hit tests.
 */
#include "kiln/system/ErrorBoxTitleBar.h"

#include "kiln/system/BoxCanvas.h"

namespace kiln::system {

namespace {
constexpr int32_t kTitleInset = 12, kCrossHalf = 5;
constexpr uint32_t kBar = 0xFF2D3A4A, kTitle = 0xFFFFFFFF, kCloseHovered = 0xFFC42B1C, kClosePressed = 0xFF8F1E14;
} // namespace

TitleBarParts titleBarAt(int32_t width, int32_t ascent, int32_t descent) {
  TitleBarParts parts;
  parts.bar = {0, 0, width, kTitleBarHeight};
  parts.close = {width - kTitleBarHeight, 0, width, kTitleBarHeight};
  parts.titleX = kTitleInset;
  // Centres ascent plus descent in the bar: 16 and 4 give (32 + 16 - 4) / 2 = 22, so the text
  // spans 6 to 26.
  parts.titleBaseline = (kTitleBarHeight + ascent - descent) / 2;
  return parts;
}

void drawTitleBar(BoxCanvas& canvas, const TitleBarParts& parts, std::u32string_view title, ButtonLook close) {
  canvas.fill(parts.bar, kBar);
  // A normal button gets no fill of its own; the bar's colour shows through.
  if (close != ButtonLook::Normal) canvas.fill(parts.close, close == ButtonLook::Pressed ? kClosePressed : kCloseHovered);
  canvas.drawText(title, parts.titleX, parts.titleBaseline, kTitle);
  const int32_t x = (parts.close.left + parts.close.right) / 2, y = (parts.close.top + parts.close.bottom) / 2;
  for (int32_t thick = 0; thick < 2; ++thick) {  // a cross two pixels thick
    // The second pass shifts both strokes one pixel right.
    canvas.drawLine(x - kCrossHalf + thick, y - kCrossHalf, x + kCrossHalf + thick, y + kCrossHalf, kTitle);
    canvas.drawLine(x - kCrossHalf + thick, y + kCrossHalf, x + kCrossHalf + thick, y - kCrossHalf, kTitle);
  }
}

} // namespace kiln::system
