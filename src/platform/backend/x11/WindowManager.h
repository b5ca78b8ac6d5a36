#pragma once
// Whether a window manager runs on the X display: without one, nobody could move, focus or close
// a window that waits for a click.
#include <optional>

namespace backend::x11 {

// An EWMH window manager names a window of its own on the root window; nothing when no X display
// opens.
std::optional<bool> windowManagerRuns();

} // namespace backend::x11
