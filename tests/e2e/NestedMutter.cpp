/*
 * Runs a nested compositor for tests: a session bus daemon first, then mutter on that bus, its
 * window on the given X display. The constructor returns once mutter's window is found, or with
 * failure_ set. Grabs then read that window, and the log is read from the file that takes mutter's
 * standard error.
 */
#include "e2e/NestedMutter.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"

namespace e2e {

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

void end(int pid) {
  // An id childEnded has reaped is negative, and kill would take a negative id for a process
  // group, or -1 for every process it may signal.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}
} // namespace

NestedMutter::NestedMutter(const std::string& xDisplay, const std::filesystem::path& runtimeFolder)
    : screen_(xDisplay), folder_(runtimeFolder) {
  if (!screen_.connected()) {
    failure_ = "the X display " + xDisplay + " cannot be reached";
    return;
  }
  const std::string bus = "unix:path=" + (folder_ / "bus").string();
  bus_ = startWithErrorsIn({"dbus-daemon", "--session", "--nofork", "--address=" + bus}, {},
                           (folder_ / "dbus.log").string());
  if (bus_ <= 0) {
    failure_ = "dbus-daemon is not installed, and mutter needs a session bus";
    return;
  }
  // The bare WAYLAND_DISPLAY removes an inherited value from mutter's environment.
  pid_ = startWithErrorsIn({"mutter", "--nested", "--wayland", "--no-x11", "--wayland-display=wayland-0"},
                           {"DISPLAY=" + xDisplay, "XDG_RUNTIME_DIR=" + folder_.string(), "WAYLAND_DISPLAY",
                            "DBUS_SESSION_BUS_ADDRESS=" + bus,
                            "MUTTER_DEBUG_DUMMY_MODE_SPECS=" + std::to_string(kWidth) + "x" + std::to_string(kHeight)},
                           (folder_ / "mutter.log").string());
  if (pid_ <= 0) {
    failure_ = "mutter is not installed (apt-get install --no-install-recommends mutter; scripts/install-deps.sh "
               "leaves it out, for its 250 MB)";
    return;
  }
  const auto end = Clock::now() + 30s;  // generous for a loaded machine
  while (Clock::now() < end && !ended()) {
    // The window is looked for only once the socket exists, so success means both are there.
    if (std::filesystem::exists(socket())) output_ = screen_.find("mutter", pid_);
    if (output_) return;
    std::this_thread::sleep_for(20ms);
  }
  failure_ = ended() ? "mutter could not start: " + log() : "mutter showed no output within 30 s";
}

NestedMutter::~NestedMutter() {
  // mutter goes before the bus it uses; ended() also reaps it if it has already exited.
  if (!ended()) end(pid_);
  end(bus_);
}

std::optional<Picture> NestedMutter::grab() const {
  if (!output_) return std::nullopt;
  return screen_.grab(*output_);
}

// Rereads the whole file at each call; empty if it cannot be opened.
std::string NestedMutter::log() const {
  std::ifstream file(folder_ / "mutter.log");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool NestedMutter::ended() { return childEnded(pid_); }

} // namespace e2e
