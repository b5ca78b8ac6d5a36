#pragma once
// The fatal error's box as a window of the game's own, for video drivers on which SDL's box needs
// a helper program the game does not install (on Wayland SDL shows it through zenity). It is a
// small software window drawn with the embedded font, so it shows when a game file is missing
// too; a click on its "OK", Enter, Escape or closing a window answers it.
#include <string>

namespace kiln::system {

// Shows the box until it is answered (the fatal report around it ends the process on SIGTERM and
// SIGINT meanwhile, its video's start included). False at once when no window could show it.
bool showErrorWindow(const std::string& title, const std::string& message);

} // namespace kiln::system
