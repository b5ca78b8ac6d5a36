#pragma once
// The title bar the fatal error's box draws itself (it is a borderless window, the same on every
// window system and with no minimise button to lose it by): its title at the left, a close button
// at the right; the rest of the bar moves the window when dragged.
#include <cstdint>

#include "render/BoxText.h"

namespace kiln::system::errorbox {

enum class ButtonLook { Normal, Hovered, Pressed };

struct TitleBarParts {
  render::PixelClip bar;    // the whole bar, the close button included
  render::PixelClip close;  // the close button at its right end
  int32_t titleX = 0, titleTop = 0;  // where the title's line starts
};

// The parts at a window width, for a title line titleHeight pixels high; the bar's height is
// kTitleBarHeight.
TitleBarParts titleBarAt(int32_t width, int32_t titleHeight);
// The room the title has, left of the close button.
int32_t titleRoom(const TitleBarParts& parts);
void drawTitleBar(render::BoxTextCanvas& canvas, const TitleBarParts& parts, const render::BoxTextLayout& title,
                  ButtonLook close);

constexpr int32_t kTitleBarHeight = 32;

} // namespace kiln::system::errorbox
