#pragma once
// The running girl's sheet: frames of 208 × 512, eight to a row, in the engine's sheet order.
// 0–8 run, 9 and 10 stand, 11–22 jump (13–21 in the air), 23 stands. No figure reaches its
// frame's edge: a few clear pixels stay around each, and planted shoes end on row 509.
#include "media/Canvas.h"

namespace gamemaker {

constexpr int kOzmiFrameWidth = 208;
constexpr int kOzmiFrameHeight = 512;
constexpr int kOzmiColumns = 8;
constexpr int kOzmiFrames = 24;

media::Canvas ozmiFrame(int index);
media::Canvas ozmiSheet();

} // namespace gamemaker
