/*
 * Runs weston as a child process whose output is a window on an X display, and looks at that
 * output through the X connection in screen_. The constructor waits for the Wayland socket, then
 * the X window, then the panel if the desktop shell is used; output_ is set only once all have
 * come. stop() and kill() let a test freeze or lose the compositor, and the destructor copes with
 * either.
 */
#include "e2e/NestedWeston.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"

namespace e2e {

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
} // namespace

NestedWeston::NestedWeston(const std::string& xDisplay, const std::filesystem::path& runtimeFolder, Shell shell)
    : screen_(xDisplay), folder_(runtimeFolder) {
  if (!screen_.connected()) {
    failure_ = "the X display " + xDisplay + " cannot be reached";
    return;
  }
  const std::vector<std::string> command{"weston", "--backend=x11-backend.so", "--use-pixman", "--socket=wayland-0",
                                         shell == Shell::Kiosk ? "--shell=kiosk-shell.so" : "--shell=desktop-shell.so", "--width=" + std::to_string(kWidth),
                                         "--height=" + std::to_string(kHeight), "--idle-time=0"};
  pid_ = startWithErrorsIn(command, {"DISPLAY=" + xDisplay, "XDG_RUNTIME_DIR=" + folder_.string(), "WAYLAND_DISPLAY"},
                           (folder_ / "weston.log").string());
  if (pid_ <= 0) {
    failure_ = "weston is not installed (./test.sh installs it; ./play.sh installs no compositor)";
    return;
  }
  const auto end = Clock::now() + 30s;  // generous for a loaded machine
  std::optional<unsigned long> output;
  while (Clock::now() < end && !ended()) {
    // Once found, the window is kept, so later rounds only wait for the panel.
    if (!output && std::filesystem::exists(socket())) output = screen_.find("Weston Compositor - screen0", 0);
    if (output && (shell == Shell::Kiosk || panelShows(*output))) {
      output_ = output;
      return;
    }
    std::this_thread::sleep_for(20ms);
  }
  failure_ = ended()   ? "weston could not start: " + lastLogLine()
             : output ? "weston's desktop shell showed no panel within 30 s"
                      : "weston showed no output within 30 s";
}

// The desktop shell's panel, its clock at the top right: until it shows, the output has no panel
// and a window maximized then is given the whole of it.
bool NestedWeston::panelShows(unsigned long output) const {
  // Counts bright pixels in the rightmost 200 columns of the top 32 rows, x 760 to 959; the width
  // check keeps that region inside the picture.
  const std::optional<Picture> shown = screen_.grab(output);
  return shown && shown->width >= kWidth && shown->countBright(kWidth - 200, 0, 200, 32, 150) > 100;
}

NestedWeston::~NestedWeston() {
  // pid_ is not positive when weston never started or kill() has already reaped it.
  if (pid_ <= 0 || ended()) return;
  ::kill(pid_, SIGCONT);  // a stopped weston would not end on SIGTERM
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

void NestedWeston::stop() {
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void NestedWeston::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  // Negated, 1234 becoming -1234, so that a later stop(), kill() or the destructor signals
  // nothing. output_ stays set, so running() remains true after a kill.
  pid_ = -pid_;
}

std::optional<Picture> NestedWeston::grab() const {
  if (!output_) return std::nullopt;
  return screen_.grab(*output_);
}

bool NestedWeston::ended() { return childEnded(pid_); }

std::string NestedWeston::lastLogLine() const {
  std::ifstream log(folder_ / "weston.log");
  std::string line, last;
  while (std::getline(log, line))
    if (!line.empty()) last = line;
  // Empty when the log is missing or has no text.
  return last;
}

} // namespace e2e
