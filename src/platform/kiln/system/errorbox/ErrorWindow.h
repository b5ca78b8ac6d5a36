#pragma once
// The fatal error's box: a window of the game's own on every window system of Linux (SDL's own
// box draws X core fonts, never wraps, and on Wayland needs a helper program the game does not
// install). It is a small borderless software window with a title bar of its own, drawn with the
// embedded font and the system's fonts (ErrorBoxPicture), so it shows when a game file is missing
// too, and fits the screen it opens on; a click on its "OK" or its close button, Enter, Space,
// Escape or closing a window answers it, a key held down since before it showed does not. Its
// title bar moves it when dragged.
#include <string>

namespace kiln::system::errorbox {

// Shows the box until it is answered (the fatal report around it ends the process on SIGTERM and
// SIGINT meanwhile, its video's start included). False at once when no window could show it.
bool showErrorWindow(const std::string& title, const std::string& message);

} // namespace kiln::system::errorbox
