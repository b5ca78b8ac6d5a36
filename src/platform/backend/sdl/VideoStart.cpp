#include "backend/sdl/VideoStart.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include "runtime/AsciiCase.h"
#include "runtime/CarriedText.h"
#include "runtime/EndingOnSignals.h"
#include "runtime/HeldStandardError.h"
#include "runtime/TopLevel.h"
#include "runtime/WatchedThread.h"

namespace backend::sdl {

namespace {
constexpr Uint32 kVideoAndEvents = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

bool absolute(const std::optional<std::string>& path) { return path && !path->empty() && path->front() == '/'; }
bool named(const std::optional<std::string>& value) { return value && !value->empty(); }

// Where libwayland connects: a socket handed over, else WAYLAND_DISPLAY ("wayland-0" when unset),
// a relative one inside XDG_RUNTIME_DIR. Without an absolute one of the two it prints a complaint
// instead; an absolute runtime folder without a socket in it fails quietly.
bool waylandReachable(const DisplayEnvironment& environment) {
  return environment.waylandSocket || absolute(environment.waylandDisplay) || absolute(environment.runtimeFolder);
}

std::string described(const char* name, const std::optional<std::string>& value) {
  if (!value) return std::string(name) + " is not set";
  if (value->empty()) return std::string(name) + " is empty";
  return std::string(name) + " is \"" + runtime::carried(*value) + "\"";
}

std::string waylandLookedAt(const DisplayEnvironment& environment) {
  if (environment.waylandSocket) return described("WAYLAND_SOCKET", environment.waylandSocket);
  const std::string display = described("WAYLAND_DISPLAY", environment.waylandDisplay);
  if (absolute(environment.waylandDisplay)) return display;
  if (absolute(environment.runtimeFolder)) return display + "; " + described("XDG_RUNTIME_DIR", environment.runtimeFolder);
  if (!environment.waylandDisplay) return display;
  const bool relativeFolder = named(environment.runtimeFolder);
  return display + ", skipped: " + described("XDG_RUNTIME_DIR", environment.runtimeFolder) +
         (relativeFolder ? ", not a full path" : "");
}

std::string lookedAt(const DisplayEnvironment& environment) {
  const std::string driver = named(environment.videoDriver) ? described("SDL_VIDEODRIVER", environment.videoDriver) + "; " : "";
  return driver + described("DISPLAY", environment.display) + "; " + waylandLookedAt(environment);
}

std::vector<std::string> listed(const std::string& drivers) {
  std::vector<std::string> list;
  size_t start = 0;
  while (start <= drivers.size()) {
    const size_t comma = std::min(drivers.find(',', start), drivers.size());
    if (comma > start) list.push_back(drivers.substr(start, comma - start));
    start = comma + 1;
  }
  return list;
}

std::vector<std::string> compiledDrivers() {
  std::vector<std::string> drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    if (const char* driver = SDL_GetVideoDriver(i)) drivers.emplace_back(driver);
  return drivers;
}

// The text on one line, its runs of blanks and line ends one space each.
std::string oneSpaced(const std::string& text) {
  std::string line;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!blank) line += c;
    else if (!line.empty() && line.back() != ' ') line += ' ';
  }
  if (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// SDL's "<driver> not available" says only that the driver did not start.
std::string answerOf(const std::string& drivers, const std::string& error, const std::string& written) {
  std::string said = oneSpaced(written);
  if (!error.empty() && error != drivers + " not available") said += (said.empty() ? "" : ", ") + error;
  return said;
}

// The driver the video last started on ("" before the first start): the display in use, while
// the video is ended between the game's window and the box's.
std::string& driverLastStarted() {
  static std::string driver;
  return driver;
}

// Starts the video on the drivers, a list as SDL_VIDEODRIVER holds one (over the player's, when
// overriding), holding what their display libraries write meanwhile: the drivers' talk once it
// started, else the display's answer.
bool startOn(const std::string& drivers, bool overriding, std::string* said, std::vector<std::string>* talk) {
  if (overriding) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  runtime::HeldStandardError libraryLines;
  const bool started = SDL_InitSubSystem(kVideoAndEvents) == 0;
  const std::string error = started ? std::string() : SDL_GetError();
  const std::vector<std::string> lines = libraryLines.release();
  if (overriding) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) {
    std::string written;
    for (const std::string& line : lines) written += line + "\n";
    *said = answerOf(drivers, error, written);
    return false;
  }
  if (talk) *talk = lines;
  if (const char* driver = SDL_GetCurrentVideoDriver()) driverLastStarted() = driver;
  return true;
}

// An SDL event watch over the start's ending: a player may close a window as soon as it shows,
// and is then quitting the game, not its start.
int endOnceAWindowShows(void* ending, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN)
    static_cast<std::unique_ptr<runtime::EndingOnSignals>*>(ending)->reset();
  return 1;
}

// The start's ending: one line saying what was waited for, and the status a shell gives a process
// the signal ended; for the display, only while the start waits on a connection.
std::unique_ptr<runtime::EndingOnSignals> endingWhileWaitingFor(StartWait what) {
  const char* running = SDL_GetCurrentVideoDriver();
  const std::string waited = what == StartWait::Display
                                 ? "the display (" + lookedAt(DisplayEnvironment::current()) + ")"
                                 : std::string("the OpenGL driver (the ") + (running ? running : "") + " display answered)";
  const auto ending = [&waited, what](int signal, const char* name) {
    const std::string line = "Cannot open the window: ended by " + std::string(name) + " while waiting for " + waited;
    return runtime::SignalEnding{runtime::fatalLine(line) + "\n", runtime::EndingOnSignals::statusOfSignal(signal),
                                 what == StartWait::Display ? &runtime::WatchedThread::waitsOnASocket : nullptr};
  };
  return std::make_unique<runtime::EndingOnSignals>(ending(SIGTERM, "SIGTERM"), ending(SIGINT, "SIGINT"));
}
} // namespace

DisplayEnvironment DisplayEnvironment::current() {
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return {variable("DISPLAY"), variable("WAYLAND_DISPLAY"), variable("WAYLAND_SOCKET"), variable("XDG_RUNTIME_DIR"),
          driver ? std::optional<std::string>(driver) : std::nullopt};
}

bool isDriverAmong(std::string_view driver, std::initializer_list<std::string_view> names) {
  const auto sameLetters = [](char a, char b) { return runtime::asciiLower(a) == runtime::asciiLower(b); };
  return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
    return !driver.empty() && std::equal(driver.begin(), driver.end(), name.begin(), name.end(), sameLetters);
  });
}

bool showsAWindow(const std::string& driver) { return !isDriverAmong(driver, {"offscreen", "dummy", "evdev"}); }

std::vector<std::string> driversTried(const std::vector<std::string>& compiled, const DisplayEnvironment& environment) {
  if (named(environment.videoDriver)) return listed(*environment.videoDriver);
  std::vector<std::string> drivers;
  for (const std::string& driver : compiled) {
    if (!showsAWindow(driver)) continue;
    if (isDriverAmong(driver, {"wayland"}) && !waylandReachable(environment)) continue;
    drivers.push_back(driver);
  }
  return drivers;
}

std::vector<std::string> driversSeenNow(bool startFoundNoDisplay) {
  const char* running = SDL_GetCurrentVideoDriver();  // null until video starts, and once it ends
  if (!running && startFoundNoDisplay) return {};
  const std::string& ran = driverLastStarted();
  std::vector<std::string> seen;
  for (const std::string& driver : running      ? std::vector<std::string>{running}
                                   : !ran.empty() ? std::vector<std::string>{ran}
                                                  : driversTried(compiledDrivers(), DisplayEnvironment::current()))
    if (showsAWindow(driver)) seen.push_back(driver);
  return seen;
}

std::string noDisplayReason(const DisplayEnvironment& environment, const std::vector<DriverAnswer>& answers) {
  if (answers.empty()) return "found no display to open it on (" + lookedAt(environment) + ")";
  std::string said;
  for (const DriverAnswer& answer : answers) said += answer.driver + ": " + answer.said + "; ";
  return "a display answered but did not open it (" + said + lookedAt(environment) + ")";
}

bool startVideo(std::string* reason, std::vector<std::string>* talk) {
  const DisplayEnvironment environment = DisplayEnvironment::current();
  // A list the player named is SDL's to go through; ours is tried a driver at a time, so each
  // answer is known by its driver.
  const bool playersOwn = named(environment.videoDriver);
  const std::vector<std::string> attempts =
      playersOwn ? std::vector<std::string>{*environment.videoDriver} : driversTried(compiledDrivers(), environment);
  std::vector<DriverAnswer> answers;
  for (const std::string& drivers : attempts) {
    DriverAnswer answer{drivers, ""};
    if (startOn(drivers, !playersOwn, &answer.said, talk)) return true;
    if (!answer.said.empty()) answers.push_back(std::move(answer));
  }
  if (reason) *reason = noDisplayReason(environment, answers);
  return false;
}

EndingTheStartOnSignals::EndingTheStartOnSignals()
    : watch_(std::make_unique<runtime::WatchedThread>()), passedBefore_(runtime::EndingOnSignals::passedOver()) {
  // SDL puts in its handlers only where none is: its events start first, and ours go over them.
  eventsHeld_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  ending_ = endingWhileWaitingFor(StartWait::Display);
  if (eventsHeld_) SDL_AddEventWatch(endOnceAWindowShows, &ending_);
}

void EndingTheStartOnSignals::waitingFor(StartWait what) {
  // The new ending is in place before the old one ends, so no signal finds neither.
  if (ending_) ending_ = endingWhileWaitingFor(what);
}

EndingTheStartOnSignals::~EndingTheStartOnSignals() {
  if (eventsHeld_) SDL_DelEventWatch(endOnceAWindowShows, &ending_);
  ending_.reset();
  watch_.reset();
  if (eventsHeld_ && runtime::EndingOnSignals::passedOver() != passedBefore_) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  if (eventsHeld_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}


} // namespace backend::sdl
