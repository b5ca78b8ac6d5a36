#pragma once
// When a game's window first shows, read from the trace libwayland writes to standard error
// under WAYLAND_DEBUG=1: the first buffer attached to the surface of its first xdg_surface, in
// milliseconds after the trace's first message (the connection made), by the trace's own stamps.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"

namespace e2e {

// Nothing while the trace holds no such buffer.
std::optional<double> firstBufferMs(const std::string& trace);

// Polls the standard error of a game started with WAYLAND_DEBUG=1 until its window's first
// buffer shows in it; nothing when the game ends first or the timeout passes.
std::optional<double> waitForFirstBuffer(GameProcess& game, std::chrono::milliseconds timeout);

struct FirstBuffers {
  double plainMs = 0, maximizedMs = 0;
};
// The first buffers of starts with `arguments` and of the same starts with --window-maximized=true,
// three of each in turns, so that the machine's load weighs on both alike: the least of each
// (infinity where one never came). `start` runs a start and answers its first buffer.
FirstBuffers plainAndMaximizedFirstBuffers(
    const std::function<std::optional<double>(const std::vector<std::string>&)>& start,
    const std::vector<std::string>& arguments);

} // namespace e2e
