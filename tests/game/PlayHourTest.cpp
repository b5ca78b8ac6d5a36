// An hour of play on the fake clock with jumps at random moments: nothing breaks, the block group
// stays small because blocks that left the scene are reused, and memory stays flat.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "corvexa/math/CvxRandom.h"
#include "corvexa/support/GameHarness.h"
#include "game/PlayState.h"
#include "game/support/GameFiles.h"
#include "runtime/AddressSanitizer.h"

namespace {

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

TEST(PlayHourTest, AnHourOfRandomJumpsKeepsBlocksBoundedAndMemoryFlat) {
  game_test::gameFiles();
  corvexa::test::GameHarness harness;
  harness.start(1920, 1080, game::registerGameClasses(), 1.0, 50, 50, true);
  auto state = std::dynamic_pointer_cast<game::PlayState>(harness.game->_state);
  ASSERT_TRUE(state);
  // The blocks' gaps come from the engine's generator: seeded, so the hour plays the same each run
  // (unseeded, some hours never got past level 0, as random jumps rarely clear 10 s of blocks).
  corvexa::CvxG::random->init(19);
  std::mt19937 random(7);
  int32_t now = 0, hits = 0, bestLevel = 0;
  [[maybe_unused]] long afterTenMinutes = 0;  // read only where the figure means something
  for (int32_t frame = 1; frame <= 50 * 3600; ++frame) {
    if (random() % 40 == 0) state->ozmi->onJump(nullptr);
    const int32_t before = state->level;
    harness.frameAt(now += 20);
    if (state->level < before) hits++;
    bestLevel = std::max(bestLevel, state->level);
    if (frame == 50 * 600) afterTenMinutes = residentKb();
  }
  EXPECT_GE(hits + bestLevel, 1);  // she was hit, or got past level 0
  EXPECT_EQ(state->currentScore->get_value(), state->level);
  EXPECT_GE(state->bestScore->get_value(), bestLevel);
  EXPECT_LE(state->blockGroup->length, 8);
  // Under AddressSanitizer freed blocks wait in its quarantine, so resident memory says nothing there.
  if (!runtime::kAddressSanitizer) {
    EXPECT_LT(residentKb() - afterTenMinutes, 2048) << "kB more after the hour than after ten minutes";
  }
}

} // namespace
