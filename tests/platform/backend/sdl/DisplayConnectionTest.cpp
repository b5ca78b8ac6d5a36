#include "backend/sdl/DisplayConnection.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "backend/sdl/SdlEvents.h"
#include "platform/support/NativeTestWindow.h"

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

// Given up on, an X display wakes what waits on it (here the next pump) with Xlib's lost
// connection, and the ending set is told it was given up on; with none set the process ends with
// the fatal status and the line naming the display. Each runs in a process of its own, on a
// connection of its own.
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

TEST(DisplayConnectionDeathTest, AnXDisplayGivenUpOnEndsThePumpAsTheEndingSays) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "the test display is not an X one";
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a forked child would share the parent's socket
  EXPECT_EXIT(pumpAnAbandonedDisplay(true), testing::ExitedWithCode(7), "");
  const std::string line = "^Error: Lost the connection to the display \\(x11 \"" + std::string(std::getenv("DISPLAY")) + "\"\\)\n$";
  EXPECT_EXIT(pumpAnAbandonedDisplay(false), testing::ExitedWithCode(255), line);
  GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
