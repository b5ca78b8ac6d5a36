#pragma once
// The play screen's pictures: the block she jumps over and the level bar's frame.
#include "media/Canvas.h"

namespace gamemaker {

// 100 × 100: a loudspeaker box; standing at y 440 its bottom is the scene's 540.
media::Canvas blockImage();
// 433 × 121: a panel whose track holds the fill at (48, 48), 25 high and up to 337 wide.
media::Canvas barBackImage();

} // namespace gamemaker
