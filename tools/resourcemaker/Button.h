#pragma once
// The engine's plain user-interface button.
#include "media/Canvas.h"

namespace resourcemaker {

// 80 × 60: three 80 × 20 frames from the top, normal, highlighted and pressed.
media::Canvas buttonImage();

} // namespace resourcemaker
