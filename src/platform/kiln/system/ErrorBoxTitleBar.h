#pragma once
// The title bar the fatal error's box draws itself (it is a borderless window, the same on every
// window system and with no minimise button to lose it by): its title at the left, a close button
// at the right; the rest of the bar moves the window when dragged.
#include <cstdint>
#include <string_view>

#include "render/RenderTypes.h"

namespace kiln::system {

class BoxCanvas;

enum class ButtonLook { Normal, Hovered, Pressed };

struct TitleBarParts {
  render::PixelClip bar;    // the whole bar, the close button included
  render::PixelClip close;  // the close button at its right end
  double titleX = 0;        // where the title's pen starts
  int32_t titleBaseline = 0;
};

// The parts at a window width; its height is kTitleBarHeight.
TitleBarParts titleBarAt(int32_t width, int32_t ascent, int32_t descent);
void drawTitleBar(BoxCanvas& canvas, const TitleBarParts& parts, std::u32string_view title, ButtonLook close);

constexpr int32_t kTitleBarHeight = 32;

} // namespace kiln::system
