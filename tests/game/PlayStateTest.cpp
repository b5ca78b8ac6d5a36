#include "game/PlayState.h"

#include <gtest/gtest.h>

#include "corvexa/CvxG.h"
#include "corvexa/effects/CvxFlicker.h"
#include "corvexa/support/GameHarness.h"
#include "game/support/GameFiles.h"
#include "runtime/ClassRegistry.h"

namespace {

using corvexa::effects::CvxFlicker;
using game::PlayState;

// The game's play state in the harness, 50 steps and frames a second.
class PlayStateTest : public testing::Test {
protected:
  PlayStateTest() {
    game_test::gameFiles();
    harness.start(1920, 1080, game::registerGameClasses(), 1.0, 50, 50, true);
    state = std::dynamic_pointer_cast<PlayState>(harness.game->_state);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) harness.frameAt(now += 20);
  }
  void levelUps(int count) {
    for (int i = 0; i < count; ++i) state->update(PlayState::LEVEL_TIME);
  }
  double bestRightEdge() const { return state->bestScore->get_x() + state->bestScore->get_width(); }

  corvexa::test::GameHarness harness;
  std::shared_ptr<PlayState> state;
  int32_t now = 0;
};

TEST_F(PlayStateTest, TheSpeedRisesEveryTenSecondsWithoutACap) {
  ASSERT_TRUE(state);
  EXPECT_EQ(state->bar->get_progress(), 0);
  for (int i = 0; i < 20; ++i) state->update(0.5);
  EXPECT_EQ(state->level, 1);
  EXPECT_DOUBLE_EQ(state->gameSpeed, 1024 + 1988.0 / 15);
  EXPECT_EQ(state->bar->get_progress(), 0);  // the level-up step
  EXPECT_EQ(state->currentScore->get_value(), 1);
  levelUps(29);
  EXPECT_EQ(state->gameSpeed, 5000.000000000002);
  levelUps(1);
  EXPECT_GT(state->gameSpeed, 5100);
  state->levelRemainder = 0.25;  // a step that takes it exactly to 0
  state->update(0.25);
  EXPECT_EQ(state->level, 32);
  EXPECT_EQ(state->levelRemainder, 10);
}

TEST_F(PlayStateTest, TheBestLevelStaysRightAlignedAndAHitNeverLowersIt) {
  EXPECT_EQ(bestRightEdge(), 1900);
  levelUps(12);
  EXPECT_EQ(state->bestScore->get_value(), 12);
  EXPECT_EQ(bestRightEdge(), 1900);
  state->onCollide(nullptr, nullptr);
  EXPECT_EQ(state->level, 0);
  EXPECT_EQ(state->gameSpeed, 1024);
  EXPECT_EQ(state->currentScore->get_value(), 0);
  EXPECT_EQ(state->bestScore->get_value(), 12);
  levelUps(3);
  EXPECT_EQ(state->bestScore->get_value(), 12);
  EXPECT_EQ(bestRightEdge(), 1900);
}

TEST_F(PlayStateTest, TheTickerSetFollowsTheLevelOnlyAtALevelUp) {
  levelUps(15);
  EXPECT_EQ(state->featureText->get_set(), 1);
  state->onCollide(nullptr, nullptr);
  EXPECT_EQ(state->featureText->get_set(), 1);  // until the next level-up
  levelUps(1);
  EXPECT_EQ(state->featureText->get_set(), 0);
  levelUps(29);
  EXPECT_EQ(state->level, 30);
  EXPECT_EQ(state->featureText->get_set(), 2);
  levelUps(15);
  EXPECT_EQ(state->featureText->get_set(), 2);
}

TEST_F(PlayStateTest, TheSpawnGapFollowsTheSpeedAndFastBlocksMoveAtTheMaximum) {
  state->gameSpeed = 5760;  // t = 3
  state->onTimerComplete(state->timer);
  EXPECT_EQ(state->timer->time, 6);
  state->gameSpeed = 7680;  // t = 4: between t + 3 and 2t
  for (int i = 0; i < 20; ++i) {
    state->onTimerComplete(state->timer);
    EXPECT_GE(state->timer->time, 7);
    EXPECT_LE(state->timer->time, 8);
  }
  EXPECT_EQ(state->blockGroup->length, 21);  // no block has left the scene yet

  auto fresh = runtime::make<corvexa::group::CvxTypedGroup<game::Block>>();
  state->blockGroup = fresh;
  state->reset();
  levelUps(68);
  EXPECT_NEAR(state->gameSpeed, 10036.27, 0.005);
  state->spawnBlock();
  auto block = fresh->members->get(0);
  EXPECT_NEAR(block->velocity->x, -10036.27, 0.005);
  block->update(0.02);
  EXPECT_EQ(block->velocity->x, -10000);
}

TEST_F(PlayStateTest, TheFirstBlockComesAfterThreeSeconds) {
  frames(149);
  EXPECT_EQ(state->blockGroup->length, 0);
  frames(1);
  ASSERT_EQ(state->blockGroup->length, 1);
  EXPECT_EQ(state->blockGroup->members->get(0)->velocity->x, -1024);
}

TEST_F(PlayStateTest, ABlockPassingThroughHoldsLevelZeroAndSheFlickersUntilASecondAfter) {
  frames(150);  // the first block is launched
  state->timer->cancel();  // only that one
  state->level = 5;
  int hitSteps = 0, lastHit = -1;
  for (int step = 0; step < 150; ++step) {
    frames(1);
    if (state->levelRemainder == 10 - 0.02) {  // reset in this step, then one step counted
      EXPECT_EQ(state->level, 0);
      EXPECT_DOUBLE_EQ(state->bar->get_progress(), 0.02 / 10);
      if (lastHit >= 0) {
        EXPECT_EQ(lastHit, step - 1) << "the overlap is one run of steps";
      }
      lastHit = step;
      hitSteps++;
    }
  }
  EXPECT_GE(hitSteps, 3);  // 48 + 100 pixels at 1024 px/s: about seven steps
  EXPECT_FALSE(CvxFlicker::isFlickering(state->ozmi));
  // Again, and look at the flicker just after the block has gone by.
  state->spawnBlock();
  lastHit = -1;
  for (int step = 0; step < 100; ++step) {
    frames(1);
    if (state->levelRemainder == 10 - 0.02) lastHit = step;
    if (lastHit >= 0 && step == lastHit + 48) {
      EXPECT_TRUE(CvxFlicker::isFlickering(state->ozmi));
    }
    if (lastHit >= 0 && step == lastHit + 52) {
      EXPECT_FALSE(CvxFlicker::isFlickering(state->ozmi));
    }
  }
  EXPECT_GE(lastHit, 0);
}

// Her sheet is drawn and checked against these numbers, so the state must place her and its hit
// box by them.
TEST_F(PlayStateTest, SheAndTheHitBoxStandWhereHerSheetIsDrawnFor) {
  EXPECT_EQ(state->ozmi->get_x(), PlayState::OZMI_X);
  EXPECT_EQ(state->ozmi->get_y(), PlayState::OZMI_Y);
  EXPECT_EQ(state->collider->get_x(), PlayState::HIT_BOX_X);
  EXPECT_EQ(state->collider->get_y(), PlayState::HIT_BOX_Y);
  EXPECT_EQ(state->collider->get_width(), PlayState::HIT_BOX_WIDTH);
  EXPECT_EQ(state->collider->get_height(), PlayState::HIT_BOX_HEIGHT);
}

TEST_F(PlayStateTest, ShesSafeInTheAir) {
  frames(150);
  state->timer->cancel();
  state->level = 5;
  frames(39);  // the block reaches her hitbox 0.91 s after its launch and has passed at 1.05 s
  state->ozmi->onJump(nullptr);
  frames(30);
  EXPECT_EQ(state->level, 5);
  EXPECT_FALSE(CvxFlicker::isFlickering(state->ozmi));
}

} // namespace
