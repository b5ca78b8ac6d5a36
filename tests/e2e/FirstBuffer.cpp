#include "e2e/FirstBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <sstream>
#include <thread>

#include "e2e/GameProcess.h"

namespace e2e {

namespace {
// A trace line's stamp, "[ 246708.800] ...": milliseconds, wrapping at 10^7.
std::optional<double> stampOf(const std::string& line) {
  if (line.empty() || line[0] != '[') return std::nullopt;
  try {
    return std::stod(line.substr(1));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The object named after `marker` in a line ("wl_surface@28" -> "28").
std::string objectAfter(const std::string& line, const std::string& marker) {
  const size_t at = line.find(marker);
  if (at == std::string::npos) return "";
  const size_t from = at + marker.size();
  return line.substr(from, line.find_first_not_of("0123456789", from) - from);
}

// The time the start spent on its own from the window's surface made for the shell to its first
// buffer attached, by the trace's stamps: each stretch that ends in a request of the game's (its
// work, or a wait of its own), none that ends in the compositor's answer (a round trip). Nothing
// while the trace holds no such buffer.
std::optional<double> ownTimeBeforeTheFirstBufferMs(const std::string& trace) {
  constexpr double kWrap = 1e7;
  std::istringstream lines(trace);
  std::optional<double> last;
  std::string surface;
  double own = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::optional<double> stamp = stampOf(line);
    if (!stamp) continue;
    const bool sent = line.find("]  -> ") == line.find(']');  // "[stamp]  -> object.request(…)"
    if (last && sent) own += *stamp >= *last ? *stamp - *last : *stamp + kWrap - *last;
    if (surface.empty() && line.find(".get_xdg_surface(") != std::string::npos)
      surface = objectAfter(line, ", wl_surface@");
    if (surface.empty()) continue;
    if (line.find("-> wl_surface@" + surface + ".attach(wl_buffer@") != std::string::npos) return own;
    last = stamp;
  }
  return std::nullopt;
}

// Polls the standard error of a game started with WAYLAND_DEBUG=1 until its window's first
// buffer shows in it, and answers the start's own time before it; nothing when the game ends first
// or the timeout passes.
std::optional<double> waitForFirstBuffer(GameProcess& game, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    const bool running = game.running();  // before the look: what it wrote before it ended is read
    if (const std::optional<double> shown = ownTimeBeforeTheFirstBufferMs(game.errors())) return shown;
    if (!running) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

} // namespace

void expectAMaximizedStartToShowAsSoonAsAPlainOne(const std::filesystem::path& storage,
                                                  const std::vector<std::string>& arguments,
                                                  const std::vector<std::string>& environment) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  std::vector<std::string> traced = environment;
  traced.push_back("WAYLAND_DEBUG=1");
  const auto firstBuffer = [&](const std::vector<std::string>& given) {
    GameProcess game(builtGame(), storage, given, traced);
    const std::optional<double> shown = waitForFirstBuffer(game, std::chrono::seconds(30));
    if (!shown) ADD_FAILURE() << "no buffer on the window's surface\n" << game.errors().substr(0, 4000);
    game.quit();
    return shown.value_or(kNever);
  };
  for (const char* hardware : {"true", "false"}) {
    SCOPED_TRACE(std::string("--window-hardware=") + hardware);
    std::vector<std::string> plain = arguments;
    plain.push_back(std::string("--window-hardware=") + hardware);
    std::vector<std::string> maximized = plain;
    maximized.push_back("--window-maximized=true");
    double plainMs = kNever, maximizedMs = kNever;
    for (int round = 0; round < 3; ++round) {
      plainMs = std::min(plainMs, firstBuffer(plain));
      maximizedMs = std::min(maximizedMs, firstBuffer(maximized));
    }
    EXPECT_LT(maximizedMs, plainMs + 1000)
        << "the start's own time before its first buffer, plain " << plainMs << " ms";
  }
}

} // namespace e2e
