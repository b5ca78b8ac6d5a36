// How the real program ends when a display answers and refuses, or takes the connection and never
// answers: one line of its own in each case, and at once on SIGTERM or Ctrl-C while it waits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/PrivateXServer.h"
#include "e2e/X11Window.h"
#include "platform/support/TemporaryStorage.h"

// Last: Xlib's macros (None, Status) would rename what the headers above declare.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::GameProcess;

// The variables that would lead the game to another display than the one a case gives it, and the
// session bus's: each case starts as over SSH, with none known, where libdbus would autolaunch one.
const std::vector<std::string> kOtherDisplays{"DISPLAY",         "WAYLAND_DISPLAY",  "WAYLAND_SOCKET",
                                              "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE", "SDL_VIDEODRIVER",
                                              "DBUS_SESSION_BUS_ADDRESS"};

std::vector<std::string> onlyThese(const std::vector<std::string>& given) {
  std::vector<std::string> environment = kOtherDisplays;
  environment.insert(environment.end(), given.begin(), given.end());
  return environment;
}

// An X authority file holding one cookie for any display, which an X server given it with -auth
// then asks every client for.
void writeCookie(const fs::path& file) {
  const auto field = [](std::ofstream& out, const std::string& bytes) {
    out.put(static_cast<char>(bytes.size() >> 8)).put(static_cast<char>(bytes.size() & 0xFF)) << bytes;
  };
  std::ofstream out(file, std::ios::binary);
  out.put('\xFF').put('\xFF');  // any address family
  field(out, "");
  field(out, "");
  field(out, "MIT-MAGIC-COOKIE-1");
  field(out, "0123456789abcdef");
}

// A writer of the FIFO, opened once the game reads it (a writer opens only then); -1 where the game
// did not within 20 s or ended.
int writerOnceRead(const fs::path& fifo, GameProcess& game) {
  int writer = -1;
  const auto end = Clock::now() + 20s;
  while ((writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && game.running() &&
         Clock::now() < end)
    std::this_thread::sleep_for(10ms);
  return writer;
}

// A Wayland socket in the folder that takes connections and never answers, as a hung compositor.
class SilentSocket {
public:
  explicit SilentSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 8) == 0;
  }
  ~SilentSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  SilentSocket(const SilentSocket&) = delete;
  SilentSocket& operator=(const SilentSocket&) = delete;
  bool listening() const { return listening_; }

private:
  int fd_;
  bool listening_ = false;
};

// Whether the process has a socket open: before its video starts the game has none.
bool holdsASocket(int pid) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target.string().rfind("socket:", 0) == 0) return true;
  }
  return false;
}

// A client of the test's own that takes a window manager's part at its simplest: it hears of every
// top-level window made (SubstructureNotify on the root) and is asked to show each one
// (SubstructureRedirect), and shows none.
class WindowMeeting {
public:
  explicit WindowMeeting(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
    if (!display_) return;
    before_ = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window the game took with it
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask | SubstructureRedirectMask);
    XSync(display_, False);
  }
  ~WindowMeeting() {
    if (!display_) return;
    XCloseDisplay(display_);
    XSetErrorHandler(before_);
  }
  WindowMeeting(const WindowMeeting&) = delete;
  WindowMeeting& operator=(const WindowMeeting&) = delete;
  bool connected() const { return display_ != nullptr; }

  // The first window the game makes, at once as it is made or as it asks to be shown; nothing when
  // none came while it ran. What came before is dropped.
  std::optional<Window> meet(bool askedToShow, GameProcess& game) {
    for (const auto end = Clock::now() + 30s; game.running() && Clock::now() < end;) {  // a loaded machine
      if (XPending(display_) == 0) {
        pollfd readable{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&readable, 1, 50);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (!askedToShow && event.type == CreateNotify) return event.xcreatewindow.window;
      if (askedToShow && event.type == MapRequest) return event.xmaprequest.window;
    }
    return std::nullopt;
  }
  void destroy(Window window) { XDestroyWindow(display_, window); }
  void killItsClient(Window window) { XKillClient(display_, window); }
  void forgetWhatCame() { XSync(display_, True); }

private:
  Display* display_;
  XErrorHandler before_ = nullptr;
};

// Another program meets the game's first window while the start still makes it: as it comes (its
// CreateNotify), or as SDL asks for it to be shown and waits for the map (its MapRequest, taken as a
// window manager takes it), and destroys it or kills the game's connection. The start ends each time
// with the fatal status and the game's one line, never waiting for ever, never with Xlib's report.
TEST(DisplayStartEndToEndTest, AWindowDestroyedOrTheGameKilledOffTheDisplayWhileTheStartMakesItEndsWithTheGamesLine) {
  struct Case {
    const char* what;
    bool askedToShow;  // else as it is made
    bool killed;       // the game's connection, else the window
    bool hardware;
  };
  const Case cases[] = {
      {"destroyed as it is made, CPU-drawn", false, false, false},
      {"destroyed as it is made, OpenGL", false, false, true},
      {"destroyed as it asks to be shown, CPU-drawn", true, false, false},
      {"destroyed as it asks to be shown, OpenGL", true, false, true},
      {"the game killed off the display as its window is made", false, true, false},
      {"the game killed off the display as its window asks to be shown", true, true, true},
  };
  e2e::PrivateXServer server;
  if (!server.running()) GTEST_SKIP() << "no X server of our own: " << server.failure();
  WindowMeeting meeting(server.name());
  ASSERT_TRUE(meeting.connected());
  const std::string display = "x11 \"" + server.name() + "\"";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TemporaryStorage storage;
    meeting.forgetWhatCame();
    GameProcess game(OZMIRA_GAME, storage.folder(), {c.hardware ? "--window-hardware=true" : "--window-hardware=false"},
                     onlyThese({"DISPLAY=" + server.name()}));
    const std::optional<Window> window = meeting.meet(c.askedToShow, game);
    ASSERT_TRUE(window) << game.errors();
    if (c.killed) meeting.killItsClient(*window);
    else meeting.destroy(*window);
    meeting.forgetWhatCame();  // sent now
    EXPECT_EQ(game.waitForExit(20s), 255) << game.errors();  // generous for a loaded machine
    EXPECT_EQ(game.errors(), c.killed ? "Error: Lost the connection to the display (" + display + ")\n"
                                      : "Error: Lost the game's window (" + display + ": destroyed by another program)\n");
  }
}

// An X server that asks for a cookie the game is not given answers with its refusal; the line
// gives that answer rather than saying no display was found.
TEST(DisplayStartEndToEndTest, AnXServerThatRefusesIsNamedWithItsAnswer) {
  test_support::TemporaryStorage storage;
  writeCookie(storage.folder() / "cookie");
  e2e::PrivateXServer server({"-auth", (storage.folder() / "cookie").string()});
  if (!server.running()) GTEST_SKIP() << "no X server of our own: " << server.failure();
  GameProcess game(OZMIRA_GAME, storage.folder(), {},
                   onlyThese({"DISPLAY=" + server.name(), "XAUTHORITY=" + (storage.folder() / "none").string()}));
  // Generous for a loaded machine: the game ends before it loads anything.
  EXPECT_EQ(game.waitForExit(20s), 255) << game.errors();
  EXPECT_EQ(game.errors(), "Error: Cannot open the window: a display answered but did not open it (x11: "
                           "Authorization required, but no authorization protocol specified; DISPLAY is \"" +
                               server.name() + "\"; WAYLAND_DISPLAY is not set)\n");
}

// A display that takes the connection and never answers holds SDL's start for ever; SIGTERM and
// Ctrl-C end it all the same, with 128 + the signal's number and one line.
TEST(DisplayStartEndToEndTest, ASignalEndsAStartThatADisplayHoldsWithOneLine) {
  struct Case {
    const char* what;
    bool wayland;  // else a stopped X server
    int signal;
    const char* signalName;
  };
  const Case cases[] = {
      {"a Wayland socket that never answers, SIGTERM", true, SIGTERM, "SIGTERM"},
      {"a stopped X server, SIGTERM", false, SIGTERM, "SIGTERM"},
      {"a stopped X server, Ctrl-C", false, SIGINT, "SIGINT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TemporaryStorage storage;
    const fs::path runtime = storage.folder() / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    std::optional<SilentSocket> compositor;
    std::optional<e2e::PrivateXServer> server;
    if (c.wayland) {
      compositor.emplace(runtime / "wayland-0");
      ASSERT_TRUE(compositor->listening());
    } else {
      server.emplace();
      if (!server->running()) GTEST_SKIP() << "no X server of our own: " << server->failure();
      server->stop();
    }
    const std::string looked = c.wayland ? "DISPLAY is not set; WAYLAND_DISPLAY is not set; XDG_RUNTIME_DIR is \"" +
                                               runtime.string() + "\""
                                         : "DISPLAY is \"" + server->name() + "\"; WAYLAND_DISPLAY is not set";
    GameProcess game(OZMIRA_GAME, storage.folder(), {},
                     onlyThese({c.wayland ? "XDG_RUNTIME_DIR=" + runtime.string() : "DISPLAY=" + server->name()}));
    const auto end = Clock::now() + 20s;
    while (!holdsASocket(game.pid()) && game.running() && Clock::now() < end) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(game.running()) << game.errors();
    ASSERT_TRUE(holdsASocket(game.pid())) << "the game never reached the display";

    ::kill(game.pid(), c.signal);
    const auto sent = Clock::now();
    EXPECT_EQ(game.waitForExit(10s), 128 + c.signal) << game.errors();  // generous for a loaded machine
    RecordProperty(std::string(c.wayland ? "wayland" : "x11") + "_" + c.signalName + "_ended_after_ms",
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count()));
    EXPECT_EQ(game.errors(), std::string("Error: Cannot open the window: ended by ") + c.signalName +
                                 " while waiting for the display (" + looked + ")\n");
  }
}

// A launcher that ignored SIGINT (a script's `./ozmira &`) has it ignored during the start too, as
// during play: Ctrl-C leaves a start that a stopped X server holds waiting, and SIGTERM ends it.
TEST(DisplayStartEndToEndTest, ASigintTheLauncherIgnoredLeavesTheStartWaiting) {
  test_support::TemporaryStorage storage;
  e2e::PrivateXServer server;
  if (!server.running()) GTEST_SKIP() << "no X server of our own: " << server.failure();
  server.stop();
  GameProcess game("/bin/bash", storage.folder(), {"-c", "trap '' INT; exec \"$0\"", OZMIRA_GAME},
                   onlyThese({"DISPLAY=" + server.name()}));
  const auto end = Clock::now() + 20s;
  while (!holdsASocket(game.pid()) && game.running() && Clock::now() < end) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(holdsASocket(game.pid())) << "the game never reached the display: " << game.errors();

  ::kill(game.pid(), SIGINT);
  EXPECT_EQ(game.waitForExit(1s), -1) << game.errors();
  EXPECT_TRUE(game.running()) << "SIGINT ended the start";
  ::kill(game.pid(), SIGTERM);
  EXPECT_EQ(game.waitForExit(10s), 128 + SIGTERM) << game.errors();
  EXPECT_EQ(game.errors(), "Error: Cannot open the window: ended by SIGTERM while waiting for the display (DISPLAY is \"" +
                               server.name() + "\"; WAYLAND_DISPLAY is not set)\n");
}

// The display answered and only the OpenGL driver never comes back: SDL's OpenGL library is a FIFO
// that the game opens and then reads for ever. SIGTERM ends the start all the same, and the line
// says what was waited for.
TEST(DisplayStartEndToEndTest, AnOpenGlDriverThatNeverComesBackIsNamedWhenSigtermEndsTheStart) {
  if (!e2e::X11Window().connected()) GTEST_SKIP() << "no X display";
  test_support::TemporaryStorage storage;
  const fs::path driver = storage.folder() / "libGL.so.1";
  ASSERT_EQ(::mkfifo(driver.c_str(), 0600), 0);
  GameProcess game(OZMIRA_GAME, storage.folder(), {"--window-hardware=true"},
                   {"SDL_OPENGL_LIBRARY=" + driver.string(), "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR",
                    "SDL_VIDEODRIVER"});
  // Then the game waits for bytes that never come.
  const int writer = writerOnceRead(driver, game);
  ASSERT_GE(writer, 0) << "the game never opened the OpenGL library: " << game.errors();
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(game.running()) << game.errors();
  ::kill(game.pid(), SIGTERM);
  EXPECT_EQ(game.waitForExit(10s), 128 + SIGTERM) << game.errors();
  ::close(writer);
  EXPECT_EQ(game.errors(),
            "Error: Cannot open the window: ended by SIGTERM while waiting for the OpenGL driver (the x11 display "
            "answered)\n");
}

// A display that has answered every request leaves the start at work of its own; here Xlib reads
// its locale files while SDL's X11 video starts, one of them a FIFO nobody writes yet, as a slow
// disk would hold it. SIGTERM then says nothing of waiting for the display: the start goes on
// once the file is read, and the game closes as closing its window does.
TEST(DisplayStartEndToEndTest, ASigtermWhileTheStartIsAtWorkOfItsOwnClosesTheGameOnceItShows) {
  if (!e2e::X11Window().connected()) GTEST_SKIP() << "no X display";
  test_support::TemporaryStorage storage;
  const fs::path locales = storage.folder() / "locales", alias = locales / "locale.alias";
  fs::create_directories(locales);
  ASSERT_EQ(::mkfifo(alias.c_str(), 0600), 0);
  GameProcess game(OZMIRA_GAME, storage.folder(), {},
                   {"XLOCALEDIR=" + locales.string(), "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR",
                    "SDL_VIDEODRIVER"});
  // Then the game waits for bytes that do not come yet.
  const int writer = writerOnceRead(alias, game);
  ASSERT_GE(writer, 0) << "the game never read its locale files: " << game.errors();
  std::this_thread::sleep_for(100ms);
  ::kill(game.pid(), SIGTERM);
  EXPECT_EQ(game.waitForExit(500ms), -1) << game.errors();  // still reading
  fs::remove(alias);  // looked for again, it is not there
  ::close(writer);
  EXPECT_EQ(game.waitForExit(20s), 0) << game.errors();
  EXPECT_EQ(game.errors().find("Error:"), std::string::npos) << game.errors();
}

} // namespace
