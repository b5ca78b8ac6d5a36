#include <gtest/gtest.h>

#include <SDL.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/sdl/VideoStart.h"
#include "runtime/CarriedText.h"
#include "runtime/Warning.h"
#include "runtime/WatchedThread.h"

namespace {

using backend::sdl::DisplayEnvironment;
using backend::sdl::driversTried;
using backend::sdl::noDisplayReason;
using Value = std::optional<std::string>;
using namespace std::chrono_literals;

// The drivers of Debian's SDL 2, in its order.
const std::vector<std::string> kCompiled{"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};

std::string joined(const std::vector<std::string>& drivers) {
  std::string list;
  for (const std::string& driver : drivers) list += (list.empty() ? "" : ",") + driver;
  return list;
}

// Wayland is tried wherever libwayland would connect, and nowhere else: there it prints a
// complaint of its own (a relative WAYLAND_DISPLAY without an absolute XDG_RUNTIME_DIR). DISPLAY
// changes nothing; a driver the player names is tried as named, an empty SDL_VIDEODRIVER names none.
TEST(VideoStartDrivers, EveryCombinationOfTheDisplayVariables) {
  struct Wayland {
    Value display, socket, runtimeFolder;
    bool tried;
  };
  const Value unset, relative("wl-x"), absolute("/run/user/1000/wayland-1"), socket("5"), folder("/run/user/1000"),
      relativeFolder("run");
  const Wayland waylands[] = {
      {unset, unset, unset, false},         {unset, unset, relativeFolder, false},
      {unset, unset, folder, true},  // wayland-0 in the runtime folder, as a session's services start it
      {relative, unset, unset, false},      {relative, unset, relativeFolder, false},
      {relative, unset, folder, true},      {absolute, unset, unset, true},
      {absolute, unset, relativeFolder, true}, {absolute, unset, folder, true},
      {unset, socket, unset, true},         {unset, socket, relativeFolder, true},
      {unset, socket, folder, true},        {relative, socket, unset, true},
      {relative, socket, relativeFolder, true}, {relative, socket, folder, true},
      {absolute, socket, unset, true},      {absolute, socket, relativeFolder, true},
      {absolute, socket, folder, true},
  };
  struct Named {
    Value driver;
    std::string tried;  // "" for the drivers of the rule
  };
  const Named nameds[] = {{unset, ""}, {Value(""), ""}, {Value("x11"), "x11"}, {Value("wayland,x11"), "wayland,x11"}};
  for (const Value& display : {unset, Value(""), Value(":0")})
    for (const Wayland& wayland : waylands)
      for (const Named& named : nameds) {
        const DisplayEnvironment environment{display, wayland.display, wayland.socket, wayland.runtimeFolder, named.driver};
        SCOPED_TRACE("DISPLAY " + display.value_or("(unset)") + ", WAYLAND_DISPLAY " + wayland.display.value_or("(unset)") +
                     ", WAYLAND_SOCKET " + wayland.socket.value_or("(unset)") + ", XDG_RUNTIME_DIR " +
                     wayland.runtimeFolder.value_or("(unset)") + ", SDL_VIDEODRIVER " + named.driver.value_or("(unset)"));
        const std::string rule = wayland.tried ? "x11,wayland,KMSDRM" : "x11,KMSDRM";
        EXPECT_EQ(joined(driversTried(kCompiled, environment)), named.tried.empty() ? rule : named.tried);
      }
}

TEST(VideoStartDrivers, NoneWhereOnlyUnseenDriversAreCompiled) {
  EXPECT_EQ(joined(driversTried({"Offscreen", "DUMMY", "evdev"}, {":0", "wayland-0", "5", "/run/user/1000", ""})), "");
}

// The one line of a start that found no display says what was looked at, how each variable stood
// (unset, empty, skipped and why) and what a display that answered said.
TEST(VideoStartReason, NamesWhatWasLookedAtAndWhatAnswered) {
  struct Case {
    const char* what;
    DisplayEnvironment environment;
    std::vector<backend::sdl::DriverAnswer> answers;
    std::string reason;
  };
  const Value unset;
  const Case cases[] = {
      {"nothing set", {}, {}, "found no display to open it on (DISPLAY is not set; WAYLAND_DISPLAY is not set)"},
      {"an empty DISPLAY", {Value(""), unset, unset, unset, unset}, {},
       "found no display to open it on (DISPLAY is empty; WAYLAND_DISPLAY is not set)"},
      {"a relative WAYLAND_DISPLAY without a runtime folder", {unset, Value("wl-x"), unset, unset, unset}, {},
       "found no display to open it on (DISPLAY is not set; WAYLAND_DISPLAY is \"wl-x\", skipped: XDG_RUNTIME_DIR "
       "is not set)"},
      {"a relative WAYLAND_DISPLAY in a relative runtime folder", {unset, Value("wl-x"), unset, Value("run"), unset}, {},
       "found no display to open it on (DISPLAY is not set; WAYLAND_DISPLAY is \"wl-x\", skipped: XDG_RUNTIME_DIR "
       "is \"run\", not a full path)"},
      {"wayland-0 in the runtime folder", {unset, unset, unset, Value("/run/user/1000"), unset}, {},
       "found no display to open it on (DISPLAY is not set; WAYLAND_DISPLAY is not set; XDG_RUNTIME_DIR is "
       "\"/run/user/1000\")"},
      {"a socket handed over", {unset, Value("wl-x"), Value("5"), unset, unset}, {},
       "found no display to open it on (DISPLAY is not set; WAYLAND_SOCKET is \"5\")"},
      {"a driver named", {Value(":0"), unset, unset, unset, Value("x11")}, {},
       "found no display to open it on (SDL_VIDEODRIVER is \"x11\"; DISPLAY is \":0\"; WAYLAND_DISPLAY is not set)"},
      {"an X server that refused", {Value(":77"), unset, unset, unset, unset},
       {{"x11", "Authorization required, but no authorization protocol specified"}},
       "a display answered but did not open it (x11: Authorization required, but no authorization protocol "
       "specified; DISPLAY is \":77\"; WAYLAND_DISPLAY is not set)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(runtime::oneLine(noDisplayReason(c.environment, c.answers)), c.reason);
  }
  // Each value is carried from outside: its direction controls turn nothing after it in the box.
  const std::string named = noDisplayReason({Value(":0\u202E"), Value("wl-x"), unset, Value("run"), Value("x11")}, {});
  for (const char* value : {":0\u202E", "wl-x", "run", "x11"})
    EXPECT_NE(named.find("\"" + runtime::carried(value) + "\""), std::string::npos) << value;
}

// Once the video has ended (between the game's window and the box's), the box would be seen on
// the display the video ran on, not on every one a new start would try: a runtime folder set
// does not make Wayland count on an X display.
TEST(VideoStartDriversDeathTest, OnceTheVideoEndedTheDriverItRanOnIsTheOneSeen) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);  // the run's, so SDL starts as in the game
        for (const char* name : {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "SDL_VIDEODRIVER"}) unsetenv(name);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        setenv("XDG_RUNTIME_DIR", "/tmp", 1);  // a full path: a start would try Wayland after X
        if (!backend::sdl::startVideo(nullptr)) _exit(2);
        const std::string ran = SDL_GetCurrentVideoDriver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _exit(backend::sdl::driversSeenNow(false) == std::vector<std::string>{ran} ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// SDL puts in its own SIGTERM handler (a quit event) only where none is; the start's own ending
// must give it back, or closing the game by SIGTERM would lose what it saves on quitting.
TEST(VideoStartSignalsDeathTest, SdlsOwnQuitIsInPlaceOnceTheStartHasEnded) {
  // A child of its own: a forked one would share the run's X connection with this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);  // the run's, so SDL starts as in the game
        struct sigaction before {};
        sigaction(SIGTERM, nullptr, &before);
        if (before.sa_handler != SIG_DFL) _exit(3);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        {
          const backend::sdl::EndingTheStartOnSignals ending;
          if (!backend::sdl::startVideo(nullptr)) _exit(2);
        }
        std::raise(SIGTERM);
        SDL_PumpEvents();
        _exit(SDL_HasEvent(SDL_QUIT) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// How the start is held when a signal comes: on a display's connection that does not answer, at
// work of its own, or reading a file (a library from a slow disk).
enum class Held { OnTheDisplay, AtWork, ReadingAFile };

// Holds this thread so while another thread sends the process the signal, as a launcher would,
// and goes on once the signal has been taken (where it did not end the process).
void heldWhenSignalled(Held held, int signal) {
  int sockets[2], pipe[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0 || ::pipe(pipe) != 0) _exit(4);
  std::atomic<bool> taken{false};
  std::thread sender([&] {
    if (held == Held::OnTheDisplay)
      while (!runtime::WatchedThread::waitsOnASocket()) std::this_thread::sleep_for(1ms);
    else
      std::this_thread::sleep_for(30ms);
    ::kill(::getpid(), signal);
    std::this_thread::sleep_for(100ms);  // the handler has run by then
    taken = true;
    (void)::write(sockets[1], "", 1);
    (void)::write(pipe[1], "", 1);
  });
  char byte = 0;
  pollfd connection{sockets[0], POLLIN, 0};
  switch (held) {
  case Held::OnTheDisplay: ::poll(&connection, 1, 10000); break;
  case Held::AtWork: while (!taken) {} break;
  case Held::ReadingAFile: (void)::read(pipe[0], &byte, 1); break;
  }
  sender.join();
  for (int fd : {sockets[0], sockets[1], pipe[0], pipe[1]}) ::close(fd);
}

TEST(VideoStartSignalsDeathTest, ASignalWhileTheStartWaitsOnTheDisplayEndsItWithOneLine) {
  struct Case {
    int signal;
    std::string line;
  };
  const Case cases[] = {
      {SIGTERM, "^Error: Cannot open the window: ended by SIGTERM while waiting for the display \\(DISPLAY is "
                "\":4242\"; WAYLAND_DISPLAY is not set\\)\n$"},
      {SIGINT, "^Error: Cannot open the window: ended by SIGINT while waiting"},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EXIT(
        {
          setenv("DISPLAY", ":4242", 1);
          unsetenv("WAYLAND_DISPLAY");
          unsetenv("WAYLAND_SOCKET");
          unsetenv("XDG_RUNTIME_DIR");
          unsetenv("SDL_VIDEODRIVER");
          const backend::sdl::EndingTheStartOnSignals ending;
          heldWhenSignalled(Held::OnTheDisplay, c.signal);
          _exit(0);
        },
        testing::ExitedWithCode(128 + c.signal), c.line);
  }
}

// Until a window shows, a signal ends the start with the line of what it waited for while it waits
// on the display or asks the OpenGL driver (whatever the driver does meanwhile). A display that
// answered every request leaves the start at work of its own (libraries loaded, a title bar
// drawn): a signal then says nothing of the display and is the quit it is once the window shows,
// asked of SDL as the start's ending ends. Once a window shows, SIGTERM is SDL's quit event, a
// player closing the game, and what the start waits for next changes nothing.
TEST(VideoStartSignalsDeathTest, UntilAWindowShowsASignalEndsTheStartOnlyWhileItWaits) {
  struct Case {
    const char* what;
    bool shown, openGlNext;
    Held held;
    int signal, status;
    const char* said;
  };
  const char* const display = "^Error: Cannot open the window: ended by SIGTERM while waiting for the display "
                              "\\(SDL_VIDEODRIVER is \"offscreen\"; DISPLAY ";
  const char* const driver = "^Error: Cannot open the window: ended by SIGTERM while waiting for the OpenGL driver "
                             "\\(the offscreen display answered\\)\n$";
  const Case cases[] = {
      {"made hidden, waiting on the display", false, false, Held::OnTheDisplay, SIGTERM, 143, display},
      {"made hidden, at work", false, false, Held::AtWork, SIGTERM, 0, "^$"},
      {"made hidden, reading a file", false, false, Held::ReadingAFile, SIGTERM, 0, "^$"},
      {"made hidden, reading a file, Ctrl-C", false, false, Held::ReadingAFile, SIGINT, 0, "^$"},
      {"made hidden, the OpenGL driver asked", false, true, Held::AtWork, SIGTERM, 143, driver},
      {"shown", true, false, Held::OnTheDisplay, SIGTERM, 0, "^$"},
      {"shown, the OpenGL driver asked next", true, true, Held::OnTheDisplay, SIGTERM, 0, "^$"},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);  // the run's, so SDL starts as in the game
          SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
          {
            backend::sdl::EndingTheStartOnSignals ending;
            if (!backend::sdl::startVideo(nullptr)) _exit(2);
            SDL_Window* window = SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
            if (!window) _exit(3);
            if (c.shown) SDL_ShowWindow(window);
            if (c.openGlNext) ending.waitingFor(backend::sdl::StartWait::OpenGlDriver);
            heldWhenSignalled(c.held, c.signal);
          }
          SDL_PumpEvents();
          _exit(SDL_HasEvent(SDL_QUIT) ? 0 : 1);
        },
        testing::ExitedWithCode(c.status), c.said);
  }
}

} // namespace
