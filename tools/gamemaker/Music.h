#pragma once
// The game's tune: 32 bars at 128 beats a minute, exactly 60 seconds, in A minor. Notes that ring
// past the end are folded back onto the start, so the file loops without a seam.
#include "media/OggFile.h"

namespace gamemaker {

media::Pcm backgroundMusic();

} // namespace gamemaker
