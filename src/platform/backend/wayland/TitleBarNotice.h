#pragma once
// On a compositor that draws no decorations (weston, GNOME's), SDL asks libdecor for the title
// bar, and libdecor draws it only through a plugin of its own. Without one it says so in lines
// of its own at the video's start; the player hears it from us instead, in one line.
#include <optional>
#include <string>
#include <vector>

namespace backend::wayland {

// The line that says the window has no title bar and what to install, from the lines held while
// the video started; nothing when libdecor found a plugin (or was not asked).
std::optional<std::string> noTitleBarNotice(const std::vector<std::string>& heldLines);

} // namespace backend::wayland
