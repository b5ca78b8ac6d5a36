#include "backend/sdl/DisplayConnection.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "backend/sdl/SdlEvents.h"
#include "platform/support/NativeTestWindow.h"

// Last: Xlib's macros (None, DestroyNotify) would rename what the headers above declare.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// A Wayland display is named as WAYLAND_DISPLAY would name it: within the runtime folder by the
// socket's own name, elsewhere by its whole path; a socket with no path was handed over.
TEST(DisplayConnectionTest, AWaylandDisplayIsNamedAsAPlayerWouldNameIt) {
  struct Case {
    const char* path;
    const char* runtimeFolder;
    const char* named;
  };
  const Case cases[] = {
      {"/run/user/1000/wayland-0", "/run/user/1000", "wayland \"wayland-0\""},
      {"/tmp/elsewhere/wayland-1", "/run/user/1000", "wayland \"/tmp/elsewhere/wayland-1\""},
      {"/run/user/10001/wayland-0", "/run/user/1000", "wayland \"/run/user/10001/wayland-0\""},
      {"/run/user/1000/wayland-0", nullptr, "wayland \"/run/user/1000/wayland-0\""},
      {"/run/user/1000/wayland-0", "", "wayland \"/run/user/1000/wayland-0\""},
      {"", "/run/user/1000", "wayland, the socket it was handed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(backend::sdl::waylandDisplayName(c.path, c.runtimeFolder), c.named);
  }
}

// Each case on the test display when it is an X one, in a process of its own that makes its own
// connection: a forked child would share the parent's socket.
class DisplayConnectionDeathTest : public testing::Test {
protected:
  void SetUp() override {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "the test display is not an X one";
    style_ = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  void TearDown() override {
    if (!style_.empty()) GTEST_FLAG_SET(death_test_style, style_);
  }
  static std::string display() { return "x11 \"" + std::string(std::getenv("DISPLAY")) + "\""; }

private:
  std::string style_;
};

// Given up on, an X display wakes what waits on it (here the next pump) with Xlib's lost
// connection, and the ending set is told it was given up on; with none set the process ends with
// the fatal status and the line naming the display.
void pumpAnAbandonedDisplay(bool withEnding) {
  backend::sdl::WindowRequest request;
  request.hidden = true;
  request.opengl = false;
  auto opened = support::NativeTestWindow::open(request);
  if (!opened) _exit(1);
  if (withEnding) backend::sdl::setDisplayGoneEnding([](bool abandoned) { _exit(abandoned ? 7 : 8); });
  backend::sdl::abandonDisplay();
  for (int i = 0; i < 100; ++i) {
    backend::sdl::pumpEvents();
    SDL_Delay(10);
  }
  _exit(2);  // nothing noticed
}

TEST_F(DisplayConnectionDeathTest, AnXDisplayGivenUpOnEndsThePumpAsTheEndingSays) {
  EXPECT_EXIT(pumpAnAbandonedDisplay(true), testing::ExitedWithCode(7), "");
  const std::string line = "^Error: Lost the connection to the display \\(" + display() + "\\)\n$";
  EXPECT_EXIT(pumpAnAbandonedDisplay(false), testing::ExitedWithCode(255), line);
}

// Another program destroying the window ends the process as a lost display does, with a line
// naming the window instead: found by an error about the window (a request on it read before its
// DestroyNotify) or by the DestroyNotify (a pump), whichever comes first. An error about anything
// else goes on to the handler that was there before.
enum class Finding { ErrorAboutIt, ItsDestroyEvent, ErrorAboutAnother };

[[noreturn]] void destroyTheWindowElsewhere(Finding finding, bool withEnding) {
  XSetErrorHandler([](Display*, XErrorEvent* error) -> int { _exit(error->error_code == BadWindow ? 5 : 6); });
  backend::sdl::WindowRequest request;
  request.hidden = true;
  request.opengl = false;
  auto opened = support::NativeTestWindow::open(request);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!opened || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(opened->window().handle()), &info)) _exit(1);
  if (withEnding) backend::sdl::setDisplayGoneEnding([](bool abandoned) { _exit(abandoned ? 7 : 8); });
  Display* ours = info.info.x11.display;
  const Window window = info.info.x11.window;
  if (finding == Finding::ErrorAboutAnother) {
    const Window another = XCreateSimpleWindow(ours, DefaultRootWindow(ours), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(ours, another);
    XMapWindow(ours, another);
    XSync(ours, False);
    _exit(2);
  }
  Display* elsewhere = XOpenDisplay(nullptr);
  if (!elsewhere) _exit(1);
  XDestroyWindow(elsewhere, window);
  XSync(elsewhere, False);
  if (finding == Finding::ErrorAboutIt) {
    XStoreName(ours, window, "gone");
    XSync(ours, False);
  }
  for (int i = 0; i < 100; ++i) {
    backend::sdl::pumpEvents();
    SDL_Delay(10);
  }
  _exit(2);  // nothing noticed
}

TEST_F(DisplayConnectionDeathTest, TheWindowDestroyedByAnotherProgramEndsTheProcessAsTheEndingSays) {
  const std::string line = "^Error: Lost the game's window \\(" + display() + ": destroyed by another program\\)\n$";
  for (const Finding finding : {Finding::ErrorAboutIt, Finding::ItsDestroyEvent}) {
    SCOPED_TRACE(finding == Finding::ErrorAboutIt ? "an error about it" : "its DestroyNotify");
    EXPECT_EXIT(destroyTheWindowElsewhere(finding, true), testing::ExitedWithCode(8), "");
    EXPECT_EXIT(destroyTheWindowElsewhere(finding, false), testing::ExitedWithCode(255), line);
  }
  EXPECT_EXIT(destroyTheWindowElsewhere(Finding::ErrorAboutAnother, true), testing::ExitedWithCode(5), "");
}

// SDL's video start saves the X error handler it finds and its end puts that one back; the game's
// handler is given back as the video ends. An error about a window not the game's ends as Xlib's
// own handler ends it, with its report and status 1, after any number of starts in the process
// (the error box's is the second), never in handlers that hand it on to each other for ever.
[[noreturn]] void anErrorAboutAnotherWindowAfterVideoStarts(int starts) {
  alarm(30);  // handlers calling each other would hold the case for ever
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);  // the run's hold: each start below is SDL's own
  backend::sdl::WindowRequest request;
  request.hidden = true;
  request.opengl = false;
  std::unique_ptr<support::NativeTestWindow> opened;
  for (int start = 0; start < starts; ++start) {
    opened.reset();
    opened = support::NativeTestWindow::open(request);
    if (!opened) _exit(3);
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(opened->window().handle()), &info)) _exit(3);
  Display* elsewhere = XOpenDisplay(nullptr);
  if (!elsewhere) _exit(3);
  const Window another = XCreateSimpleWindow(elsewhere, DefaultRootWindow(elsewhere), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(elsewhere, another);
  XSync(elsewhere, False);
  XMapWindow(info.info.x11.display, another);
  XSync(info.info.x11.display, False);
  _exit(2);  // nothing noticed
}

TEST_F(DisplayConnectionDeathTest, AnErrorAboutAnotherWindowEndsAsXlibEndsItAfterAnyNumberOfVideoStarts) {
  for (const int starts : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(starts) + " video starts");
    EXPECT_EXIT(anErrorAboutAnotherWindowAfterVideoStarts(starts), testing::ExitedWithCode(1),
                "X Error of failed request: +BadWindow.*X_MapWindow");
  }
}

} // namespace
