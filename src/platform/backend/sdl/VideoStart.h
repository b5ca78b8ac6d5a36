#pragma once
// Starting SDL's video where the player named no driver (SDL_VIDEODRIVER unset or empty). Left to
// itself SDL ends on its offscreen driver when no display answers, and the game runs for ever
// where nobody sees it; so only drivers that show a window are tried, one at a time, and Wayland
// only where libwayland would connect (elsewhere it prints a complaint of its own).
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {
class EndingOnSignals;
class WatchedThread;
} // namespace runtime

namespace backend::sdl {

// What the environment says about the displays a window could open on; an empty value is kept
// apart from an unset one.
struct DisplayEnvironment {
  std::optional<std::string> display;         // DISPLAY
  std::optional<std::string> waylandDisplay;  // WAYLAND_DISPLAY
  std::optional<std::string> waylandSocket;   // WAYLAND_SOCKET, a connection the compositor handed over
  std::optional<std::string> runtimeFolder;   // XDG_RUNTIME_DIR, where a relative WAYLAND_DISPLAY lies
  std::optional<std::string> videoDriver;     // SDL_VIDEODRIVER (or SDL's hint)

  static DisplayEnvironment current();
};

// What a driver tried said about why it did not start: SDL's error and what its display library
// wrote meanwhile; empty when nothing answered.
struct DriverAnswer {
  std::string driver;
  std::string said;
};

// Whether the driver is one of the names, case aside (SDL names its drivers in lower case but takes
// them in any case: SDL_VIDEODRIVER=X11 works); false for no driver.
bool isDriverAmong(std::string_view driver, std::initializer_list<std::string_view> names);
// The drivers a start tries, in order: those SDL_VIDEODRIVER names, as named; where it names none,
// those of the drivers compiled in (in SDL's order) that show a window and can reach their display.
std::vector<std::string> driversTried(const std::vector<std::string>& compiled, const DisplayEnvironment& environment);
// Whether a window on the driver could be seen at all (not offscreen, dummy or evdev).
bool showsAWindow(const std::string& driver);
// The drivers on which a box shown now could be seen, in the order SDL takes them: the video's
// own while it runs; none when a start found no display (and none started since); the one it
// last ran on once it ended (the display in use: a bare X server that resets as the game's
// connection closes refuses a look for a moment, and Wayland is not to be counted then); else
// those a start would try.
std::vector<std::string> driversSeenNow(bool startFoundNoDisplay);
// Why no window could open, naming what was looked at and what the displays that answered said.
std::string noDisplayReason(const DisplayEnvironment& environment, const std::vector<DriverAnswer>& answers);

// Starts SDL's video and events: on the drivers of driversTried, the first that starts; false and
// why on failure. `talk`: the lines the display libraries wrote while the start that worked began
// (libdecor's about its plugins), held off standard error.
bool startVideo(std::string* reason, std::vector<std::string>* talk = nullptr);

// What a start waits for: the display's answer while the video starts; the OpenGL driver while it
// is asked its name or makes a context.
enum class StartWait { Display, OpenGlDriver };

// From its making until a window shows (or its end, for a hidden one), SIGTERM and SIGINT end the
// process at once with 128 + the signal's number and one line naming what was waited for: a
// display that takes the connection and never answers holds SDL's start for ever, and so does an
// OpenGL driver that never comes back. While the display is what is waited for, they end it so
// only while the thread that made this waits on a connection (one that answered every request
// leaves the start at work of its own: libraries loaded, a title bar drawn); a signal meanwhile
// is the quit it is once the window shows, asked of SDL as this ends. SDL's own handlers (a quit
// event) are back afterwards.
class EndingTheStartOnSignals {
public:
  EndingTheStartOnSignals();  // waiting for the display
  ~EndingTheStartOnSignals();
  EndingTheStartOnSignals(const EndingTheStartOnSignals&) = delete;
  EndingTheStartOnSignals& operator=(const EndingTheStartOnSignals&) = delete;

  // The line then names this; nothing changes once a window has shown.
  void waitingFor(StartWait what);

private:
  std::unique_ptr<runtime::WatchedThread> watch_;
  int passedBefore_ = 0;  // signals let pass before this was made
  bool eventsHeld_ = false;
  std::unique_ptr<runtime::EndingOnSignals> ending_;
};

} // namespace backend::sdl
