/*
 * Acquires SDL's video while collecting what is said during the start, then turns that into at
 * most one warning.
 */
#include "kiln/system/desktop/VideoHold.h"

#include <optional>
#include <vector>

#include "backend/sdl/SdlSystem.h"
#include "backend/wayland/TitleBarNotice.h"
#include "backend/wayland/WaylandPresent.h"
#include "runtime/Warning.h"

namespace kiln::system::desktop {

bool holdVideo(std::string* reason) {
  std::vector<std::string> talk;
  // `reason` may be null, as the error box passes it; on failure the talk goes unread.
  if (!backend::sdl::acquireVideo(&backend::wayland::WaylandPresent::forSurface, reason, &talk)) return false;
  if (const std::optional<std::string> notice = backend::wayland::noTitleBarNotice(talk))
    runtime::warn(runtime::WarningArea::Kiln, *notice);
  return true;
}

} // namespace kiln::system::desktop
