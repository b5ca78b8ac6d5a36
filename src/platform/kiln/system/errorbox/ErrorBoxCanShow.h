#pragma once
// Whether the fatal error's box could be seen and answered now. It waits for a click, so it is
// shown only where one can come: on a driver among those where a window could be seen
// (backend/sdl/VideoStart.h's driversSeenNow), and on X only where a window manager runs (not on
// a bare Xvfb). The box itself is a window of the game's own (kiln's ErrorWindow); the fatal
// report that shows it (runtime::reportFatal) ends the game on SIGTERM and SIGINT meanwhile.
namespace kiln::system::errorbox {

// startFoundNoDisplay: a start of the video failed and none started since, so no driver is tried
// again for the box.
bool errorBoxCanShow(bool startFoundNoDisplay);

} // namespace kiln::system::errorbox
