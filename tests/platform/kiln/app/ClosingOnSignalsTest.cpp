#include "kiln/app/ClosingOnSignals.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "backend/sdl/DisplayConnection.h"
#include "backend/sdl/SdlEvents.h"
#include "platform/support/NativeTestWindow.h"

namespace {

bool quitAsked = false;

// SIGTERM asks for a quit at once (unless the game is already quitting); a game that has not ended
// a while later (here a loop that goes on pumping) has its display given up on, which the next
// pump finds lost. Exits with 7 when it went so, 6 when no quit came first, 8 when the display was
// lost otherwise, 2 when nothing ended it.
void playOnAfterSigterm(bool quitting) {
  backend::sdl::WindowRequest request;
  request.hidden = true;
  request.opengl = false;
  auto opened = support::NativeTestWindow::open(request);
  if (!opened) _exit(1);
  backend::sdl::setDisplayGoneEnding([](bool abandoned) { _exit(!abandoned ? 8 : quitAsked ? 7 : 6); });
  kiln::app::ClosingOnSignals closing;
  if (quitting) closing.quitting();
  std::raise(SIGTERM);
  for (int i = 0; i < 500; ++i) {
    backend::sdl::pumpEvents();
    input::Event event;
    while (backend::sdl::pollEvent(event)) quitAsked |= event.kind == input::Event::Kind::Quit;
    SDL_Delay(10);
  }
  _exit(2);
}

TEST(ClosingOnSignalsDeathTest, SigtermAsksForAQuitAndAGameThatPlaysOnHasItsDisplayGivenUp) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "the test display is not an X one";
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a forked child would share the parent's socket
  EXPECT_EXIT(playOnAfterSigterm(false), testing::ExitedWithCode(7), "");
  // Once SDL is being torn down a signal pushes nothing into its going queue, and a teardown the
  // display holds is still ended.
  EXPECT_EXIT(playOnAfterSigterm(true), testing::ExitedWithCode(6), "");
  GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
