#pragma once
// The running girl's sheet: frames of 208 × 512, eight to a row, in the engine's sheet order.
// 0–8 run, 9 and 10 stand, 11–22 jump (13–21 in the air), 23 stands. No figure comes within 5
// pixels of its frame's top or sides, and planted shoes end on row 509. In every frame where she
// can be hit a leg reaches the front edge of the game's hit box (column 170 of her frame) in the
// rows a block covers (411–508), so a hit never leaves a gap between her and the block; in the
// air she stays above row 411, so no block is drawn over her where none can hit.
#include "media/Canvas.h"

namespace gamemaker {

constexpr int kOzmiFrameWidth = 208;
constexpr int kOzmiFrameHeight = 512;
constexpr int kOzmiColumns = 8;
constexpr int kOzmiFrames = 24;

media::Canvas ozmiFrame(int index);
media::Canvas ozmiSheet();

} // namespace gamemaker
