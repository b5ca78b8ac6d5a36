#pragma once
// White icons for the volume widget and the two link icons of the credits.
#include "media/Canvas.h"

namespace gamemaker {

// 160 × 80: frame 0 a speaker with sound waves, frame 1 the same speaker crossed out.
media::Canvas volumeImage();
// 64 × 48: a video screen with a play triangle.
media::Canvas videoIcon();
// 48 × 48: a round badge with a little bird.
media::Canvas socialIcon();

} // namespace gamemaker
