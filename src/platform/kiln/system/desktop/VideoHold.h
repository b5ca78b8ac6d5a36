#pragma once
// SDL's video held for a window, the game's, the error box's or a test's: the one place that
// chooses how a software window shows its frames on Wayland (our own buffers on its surface), so
// every window takes the game's way. Of what the display libraries say while it starts, the player
// hears only what matters to them.
#include <string>

namespace kiln::system::desktop {

// backend::sdl::acquireVideo, telling the player in one line when the window will have no title bar
// (no libdecor plugin on a compositor that draws none); released with backend::sdl::releaseVideo.
bool holdVideo(std::string* reason);

} // namespace kiln::system::desktop
