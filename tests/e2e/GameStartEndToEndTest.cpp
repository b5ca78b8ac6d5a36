// What a start says on standard error, on the test display.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "e2e/GameProcess.h"
#include "platform/support/TemporaryStorage.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::GameProcess;

size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

class GameStartEndToEndTest : public testing::Test {
protected:
  void SetUp() override {
    if (!screen.connected()) GTEST_SKIP() << "no X display";
  }

  // Waits until standard error holds the text.
  static bool said(const GameProcess& game, const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (game.errors().find(text) == std::string::npos && Clock::now() < end) std::this_thread::sleep_for(20ms);
    return game.errors().find(text) != std::string::npos;
  }

  e2e::X11Window screen;
  test_support::TemporaryStorage storage;
};

// With the system's own sound (no dummy driver) on a machine without a sound card, a player reads
// how the window draws and that the game plays silently, and nothing of the sound library's own.
TEST_F(GameStartEndToEndTest, ANormalStartSaysAtMostTwoLines) {
  GameProcess game(OZMIRA_GAME, storage.folder(), {}, {"SDL_AUDIODRIVER"});
  ASSERT_TRUE(game.waitForWindow()) << game.errors();
  said(game, "sounds play silently", 20s);  // the game has started its sound (a sound card says nothing)
  EXPECT_EQ(game.quit(), 0) << game.errors();
  const std::string errors = game.errors();
  EXPECT_LE(lines(errors), 2u) << errors;
  EXPECT_EQ(errors.find("ALSA lib"), std::string::npos) << errors;
}

} // namespace
