#pragma once
// The modal box of a fatal error. It waits for a click, so it is shown only where one can come:
// on a driver a box shows on, among those where a window could be seen (VideoStart.h's
// driversSeenNow), and on X only where a window manager runs (not on a bare Xvfb). SDL's own box
// serves X; on Wayland SDL would show it through zenity, which the game does not install, so
// there the game shows a window of its own (kiln's ErrorWindow). The box's own process (SDL shows
// an X11 box from a forked child) ends with the game's; the fatal report that shows the box
// (runtime::reportFatal) ends the game on SIGTERM and SIGINT meanwhile.
#include <string>

namespace backend::sdl {

// Which box, if any, could be seen and answered now: SDL's own, or a window of the game's own.
enum class ErrorBoxWay { NoBox, SdlBox, OwnWindow };
// startFoundNoDisplay: a start of the video failed and none started since, so no driver is tried
// again for the box.
ErrorBoxWay errorBoxWay(bool startFoundNoDisplay);
// Shows the box over the native window (may be null) until it is answered; false when none could be shown.
bool showErrorBox(const std::string& title, const std::string& message, void* nativeWindow);

} // namespace backend::sdl
