#pragma once
// When a game's window first shows, read from the trace libwayland writes to standard error
// under WAYLAND_DEBUG=1: the first buffer attached to the surface of its first xdg_surface, in
// milliseconds after the trace's first message (the connection made), by the trace's own stamps.
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// Starts the game with `arguments` and `environment` (as GameProcess takes them; WAYLAND_DEBUG=1
// added) and with --window-maximized=true as well, in either window kind, three of each in turns
// so that the machine's load weighs on both alike, each game ended once its buffer shows; fails
// the test where the least of the maximized starts' first buffers comes 1 s or more after the
// least of the plain ones' (half the 2 s a start once waited for a resize that never came), or
// a start shows no buffer within 30 s.
void expectAMaximizedStartToShowAsSoonAsAPlainOne(const std::filesystem::path& storage,
                                                  const std::vector<std::string>& arguments,
                                                  const std::vector<std::string>& environment);

} // namespace e2e
