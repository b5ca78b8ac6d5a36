#pragma once
// White icons for the volume widget and the credits' link icon.
#include "media/Canvas.h"

namespace gamemaker {

// 160 × 80: frame 0 a speaker with sound waves, frame 1 the same speaker crossed out.
media::Canvas volumeImage();
// 48 × 48: a round badge with a globe, for a link to a web page.
media::Canvas webIcon();

} // namespace gamemaker
