#pragma once
// SDL's video held for a window, the game's or the error box's; of what the display libraries say
// while it starts, the player hears only what matters to them.
#include <string>

namespace kiln::system::desktop {

// backend::sdl::acquireVideo, telling the player in one line when the window will have no title bar
// (no libdecor plugin on a compositor that draws none); released with backend::sdl::releaseVideo.
bool holdVideo(std::string* reason);

} // namespace kiln::system::desktop
