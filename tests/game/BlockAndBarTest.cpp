/*
 * Checks the motion and reuse of blocks and the steps in which the bar fills. Objects are moved by
 * calling update with chosen times, so the expected positions follow from speed times time. A
 * block's set call places it at x = 1920 and gives it a leftward speed; once it is off the scene
 * its group can hand it out again.
 */
#include <gtest/gtest.h>

#include "corvexa/CvxG.h"
#include "corvexa/group/CvxTypedGroup.h"
#include "corvexa/support/GraphicsFixture.h"
#include "game/Bar.h"
#include "game/Block.h"
#include "game/support/GameFiles.h"
#include "runtime/Make.h"

namespace {

using game::Bar;
using game::Block;

class BlockAndBarTest : public testing_support::GraphicsFixture {
protected:
  BlockAndBarTest() { game_test::gameFiles(); }

  // Splits the time into equal steps, as frames would: 1.0 s in 60 steps moves a block at 1024
  // px/s from 1920 to 896. `steps` must be positive, or nothing is updated.
  static void run(corvexa::CvxBasic& object, double seconds, int steps) {
    for (int i = 0; i < steps; ++i) object.update(seconds / steps);
  }
};

TEST_F(BlockAndBarTest, ABlockSlidesLeftFromTheRightEdgeAtItsLaunchSpeed) {
  auto block = runtime::make<Block>();
  EXPECT_EQ(block->get_y(), 440);
  EXPECT_NEAR(block->get_y() + block->get_height(), 540, 2);
  block->set(1024);
  EXPECT_EQ(block->get_x(), 1920);
  run(*block, 1.0, 60);
  EXPECT_NEAR(block->get_x(), 896, 1e-9);
  EXPECT_EQ(block->get_y(), 440);
  block->set(2000);  // relaunched while moving
  EXPECT_EQ(block->get_x(), 1920);
  EXPECT_EQ(block->velocity->x, -2000);
}

TEST_F(BlockAndBarTest, AboveTheMaximumVelocityABlockMovesAtTheMeanThenAtTheMaximum) {
  auto block = runtime::make<Block>();
  block->set(12000);
  block->update(0.01);
  EXPECT_NEAR(block->get_x(), 1920 - 110, 1e-9);  // (12000 + 10000) / 2 for 0.01 s
  block->update(0.01);
  // The second step runs wholly at the maximum: 10000 * 0.01 = 100 px on top of the first 110.
  EXPECT_NEAR(block->get_x(), 1920 - 210, 1e-9);
}

TEST_F(BlockAndBarTest, ABlockThatLeftTheSceneIsKilledAndRecycledAtTheRightEdge) {
  auto blocks = runtime::make<corvexa::group::CvxTypedGroup<Block>>();
  auto factory = [] { return runtime::make<Block>(); };
  auto first = blocks->recycle(nullptr, factory);
  first->set(1024);
  run(*blocks, 1.8, 108);
  // After 1.8 s the block is at 1920 - 1843.2 = 76.8; after 2.1 s it is at -230.4, past the left
  // edge by more than its width.
  EXPECT_TRUE(first->get_exists());  // still partly on screen
  run(*blocks, 0.3, 18);
  EXPECT_FALSE(first->get_exists());
  auto again = blocks->recycle(nullptr, factory);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->get_exists());
  EXPECT_EQ(again->get_x(), 1920);
  EXPECT_EQ(blocks->length, 1);
}

TEST_F(BlockAndBarTest, TheBarFillsInThirteenths) {
  auto bar = runtime::make<Bar>(742, 646);
  EXPECT_EQ(bar->back->get_x(), 742);
  EXPECT_EQ(bar->front->get_x(), 742 + 48);
  EXPECT_EQ(bar->front->get_y(), 646 + 48);
  EXPECT_EQ(bar->front->scale->x, 0);
  const struct {
    double progress;
    int thirteenths;
  } cases[] = {{0, 1}, {0.5 / 13 - 1e-9, 1}, {0.5, 8}, {0.96, 13}, {0.99, 14}, {1, 14}};
  // The expected counts match round(progress * 13) + 1: 0.5 gives 6.5, rounded to 7, then 8. So
  // progress 0 already shows one part, and a full bar is scaled to 14/13, slightly beyond its
  // picture's width.
  for (const auto& c : cases) {
    EXPECT_EQ(bar->set_progress(c.progress), c.progress);
    EXPECT_EQ(bar->get_progress(), c.progress);
    EXPECT_DOUBLE_EQ(bar->front->scale->x * 13, c.thirteenths) << c.progress;
  }
}

} // namespace
