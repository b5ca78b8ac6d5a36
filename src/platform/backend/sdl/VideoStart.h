#pragma once
// Starting SDL's video where the player named no driver (SDL_VIDEODRIVER unset). Left to itself
// SDL ends on its offscreen driver when no display answers, and the game runs for ever where
// nobody sees it; on the way it probes Wayland where nothing says a compositor is there, and
// libwayland prints a complaint of its own. So only drivers that show a window are tried.
#include <optional>
#include <string>
#include <vector>

namespace backend::sdl {

// What the environment says about the displays a window could open on; an empty value is none.
struct DisplayEnvironment {
  std::optional<std::string> display;         // DISPLAY
  std::optional<std::string> waylandDisplay;  // WAYLAND_DISPLAY
  std::optional<std::string> runtimeFolder;   // XDG_RUNTIME_DIR, where a relative WAYLAND_DISPLAY lies

  static DisplayEnvironment current();
};

// Of the drivers compiled in (in SDL's order), those worth trying, joined by commas as
// SDL_VIDEODRIVER takes them; "" when none is.
std::string displayDrivers(const std::vector<std::string>& compiled, const DisplayEnvironment& environment);
// Why no window could open, naming what was looked for.
std::string noDisplayReason(const DisplayEnvironment& environment);

// Starts SDL's video and events: on the driver the player named, else on one of displayDrivers;
// false and why on failure.
bool startVideo(std::string* reason);

} // namespace backend::sdl
