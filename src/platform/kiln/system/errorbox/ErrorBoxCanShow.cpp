#include "kiln/system/errorbox/ErrorBoxCanShow.h"

#include <optional>
#include <string>

#include "backend/sdl/VideoStart.h"
#ifdef __linux__
#include "backend/x11/WindowManager.h"
#endif

namespace kiln::system::errorbox {

bool errorBoxCanShow(bool startFoundNoDisplay) {
#ifdef __linux__
  // The first driver a window could be seen on decides, as it would for the box's window: Wayland
  // always, X where a window manager runs, no other (kmsdrm, offscreen) where nobody answers.
  for (const std::string& driver : backend::sdl::driversSeenNow(startFoundNoDisplay)) {
    if (backend::sdl::isDriverAmong(driver, {"wayland"})) return true;
    if (!backend::sdl::isDriverAmong(driver, {"x11"})) continue;
    if (const std::optional<bool> managed = backend::x11::windowManagerRuns()) return *managed;
  }
  return false;
#else
  return !backend::sdl::driversSeenNow(startFoundNoDisplay).empty();
#endif
}

} // namespace kiln::system::errorbox
