#pragma once
// The engine's default mouse cursor.
#include "media/Canvas.h"

namespace resourcemaker {

// 24 × 32: an arrow to the upper left with its tip on pixel (0, 0), light fill, dark outline, soft shadow.
media::Canvas cursorImage();

} // namespace resourcemaker
