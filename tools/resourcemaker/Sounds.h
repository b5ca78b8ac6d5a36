#pragma once
// The engine's synthesised sounds, 44100 samples a second.
#include "media/OggFile.h"

namespace resourcemaker {

media::Pcm beepSound();   // stereo, 3456 samples: the volume overlay's short bright blip
media::Pcm jingleSound(); // stereo, 109440 samples: five rising bell notes with the splash's logo parts, then a ring-out
media::Pcm typeSound();   // mono, 2205 samples: the typewriter's key click

} // namespace resourcemaker
