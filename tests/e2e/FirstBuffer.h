#pragma once
// How long a game's start spent on its own before its window first showed, read from the trace
// libwayland writes to standard error under WAYLAND_DEBUG=1: from its window's surface made for the
// shell to the first buffer attached to it, in milliseconds by the trace's own stamps, less every
// stretch that ended in the compositor's answer. A start that waits for the compositor waits a
// round trip, which the compositor's load decides; one that waits for a time of its own shows it.
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// Starts the game with `arguments` and `environment` (as GameProcess takes them; WAYLAND_DEBUG=1
// added) and with --window-maximized=true as well, in either window kind, three of each in turns
// so that the machine's load weighs on both alike, each game ended once its buffer shows; fails
// the test where the least of the maximized starts' own times comes to 1 s or more above the least
// of the plain ones' (half the 2 s a start once waited for a resize that never came), or a start
// shows no buffer within 30 s.
void expectAMaximizedStartToShowAsSoonAsAPlainOne(const std::filesystem::path& storage,
                                                  const std::vector<std::string>& arguments,
                                                  const std::vector<std::string>& environment);

} // namespace e2e
