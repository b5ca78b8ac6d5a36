/*
 * Steps a sprite by hand-picked elapsed times and checks which frame its animation shows, when it
 * ends and what it reports. The fixture cuts a plain sheet into 12 frames and installs two
 * controller callbacks that write to one shared trace, so the order of frame and finish reports
 * can be compared as text. Tests add animations by name, play them through the controller and
 * advance them with the sprite's update, which moves on by as many frame delays as the elapsed
 * time covers. The later tests turn to the controller's raw frame index and to what becomes of
 * animations when the sprite gets new frames.
 */
#include "corvexa/animation/CvxAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corvexa/CvxSprite.h"
#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/frames/CvxFramesCollection.h"
#include "corvexa/math/CvxRandom.h"
#include "corvexa/support/GraphicsFixture.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxSprite;
using corvexa::animation::CvxAnimation;
using corvexa::animation::CvxAnimationController;
using corvexa::graphics::CvxGraphic;
using runtime::Array;

// A sprite of 12 frames of 16 × 16 whose controller writes a trace of its callbacks.
class CvxAnimationTest : public testing_support::GraphicsFixture {
protected:
  // A width of 192 at 16 a frame gives the 12 frames. The sheet is loaded before the callbacks are
  // set, so nothing reported during loading gets into the trace. An absent name is written as "-".
  CvxAnimationTest() {
    sprite->loadGraphic(CvxGraphic::fromRectangle(192, 16, 0xFFFFFFFFu), true, 16, 16);
    controller().callback = [this](CvxAnimationController::Name name, int32_t frame, int32_t index) {
      trace.push_back("frame " + name.value_or("-") + " " + std::to_string(frame) + " " + std::to_string(index));
    };
    controller().finishCallback = [this](CvxAnimationController::Name name) {
      trace.push_back("finish " + name.value_or("-"));
    };
  }
  ~CvxAnimationTest() override { sprite->destroy(); }
  CvxAnimationController& controller() { return *sprite->animation; }
  std::shared_ptr<CvxAnimation> animation(const std::string& name) { return controller()._animations->at(name); }
  // Finding "finish" from position 0 is a prefix test, and each match adds 1. Only lines written
  // since the last trace.clear() count.
  int finishes() const {
    int count = 0;
    for (const auto& line : trace) count += line.rfind("finish", 0) == 0;
    return count;
  }
  static Array<int32_t> range(int32_t count) {
    Array<int32_t> frames;
    for (int32_t i = 0; i < count; i++) frames.push(i);
    return frames;
  }

  std::shared_ptr<CvxSprite> sprite = runtime::make<CvxSprite>();
  std::vector<std::string> trace;
};

// With 12 frames the valid indices are 0 to 11, so 15 goes, while -1 passes because only the upper
// end is checked. The caller's array must stay as it was.
TEST_F(CvxAnimationTest, FramesPastTheSheetAreDroppedFromACopy) {
  Array<int32_t> asked{0, 15, 2, -1};
  controller().add("walk", asked);
  EXPECT_EQ(animation("walk")->frames->vector(), (std::vector<int32_t>{0, 2, -1}));
  EXPECT_EQ(asked.vector(), (std::vector<int32_t>{0, 15, 2, -1}));

  // When no frame is left, no animation is registered under the name at all.
  controller().add("none", {12, 13});
  EXPECT_EQ(controller()._animations->count("none"), 0u);
  controller().play(std::string("walk"));
  controller().play(std::string("none"));  // unknown: the current one keeps running
  EXPECT_EQ(controller().get_name(), "walk");
  // Playing no name leaves the controller without a current animation and marks the one that ran
  // as finished.
  controller().play(std::nullopt);
  EXPECT_EQ(controller().get_name(), std::nullopt);
  EXPECT_TRUE(animation("walk")->finished);
}

TEST_F(CvxAnimationTest, TwentyFramesASecondOverAFrameOfPointSixteenSecondsStepThreeTimes) {
  controller().add("run", range(12), 20);
  controller().play(std::string("run"));
  auto run = animation("run");
  EXPECT_EQ(run->delay, 0.05);
  sprite->update(0.16);
  EXPECT_EQ(run->get_curFrame(), 3);
  EXPECT_EQ(controller().get_frameIndex(), 3);
  EXPECT_NEAR(run->_frameTimer, 0.01, 1e-12);
  EXPECT_EQ(sprite->get_frame(), sprite->get_frames()->frames->get(3));
}

// The last frame is held for its full delay: reaching position 11 does not finish the animation,
// only the step after it does.
TEST_F(CvxAnimationTest, APlayOnceAnimationEndsOnItsLastFrameAndReportsOnce) {
  controller().add("jump", range(12), 10, false);
  controller().play(std::string("jump"));
  auto jump = animation("jump");
  // Slightly more than the delay of 0.1, so rounding cannot lose a step. The surplus adds up to
  // only 0.0011 over 11 updates, far from an extra frame.
  for (int step = 1; step <= 11; step++) sprite->update(0.1001);
  EXPECT_EQ(jump->get_curFrame(), 11);
  EXPECT_FALSE(jump->finished);
  trace.clear();
  sprite->update(0.1001);  // the step past the end
  EXPECT_TRUE(jump->finished);
  EXPECT_EQ(jump->get_curFrame(), 11);
  // The frame callback of the ending step comes before the finish.
  EXPECT_EQ(trace, (std::vector<std::string>{"frame jump 11 11", "finish jump"}));
  for (int step = 0; step < 5; step++) sprite->update(1);
  jump->set_curFrame(3);  // a change while finished is no new finish
  EXPECT_EQ(finishes(), 1);
}

// Reversed play starts at position 3 and reaches 0 after three steps. As in forward play, a fourth
// step is needed to finish.
TEST_F(CvxAnimationTest, AReversedPlayOnceAnimationEndsOnItsFirstPosition) {
  controller().add("back", range(4), 10, false);
  controller().play(std::string("back"), false, true);
  auto back = animation("back");
  EXPECT_EQ(back->get_curFrame(), 3);
  sprite->update(0.1001);
  sprite->update(0.1001);
  sprite->update(0.1001);
  EXPECT_EQ(back->get_curFrame(), 0);
  EXPECT_FALSE(back->finished);
  sprite->update(0.1001);
  EXPECT_TRUE(back->finished);
  EXPECT_EQ(back->get_curFrame(), 0);
  EXPECT_EQ(finishes(), 1);
}

// With no frame rate there is no delay to wait for, so play itself finishes the animation and
// reports it before any update. A later update of a whole second neither moves nor reports again.
TEST_F(CvxAnimationTest, AFrameRateOfZeroEndsAtOnceAndReportsOnce) {
  controller().add("still", range(3), 0);
  controller().play(std::string("still"));
  auto still = animation("still");
  EXPECT_TRUE(still->finished);
  EXPECT_EQ(finishes(), 1);
  sprite->update(1);
  EXPECT_EQ(still->get_curFrame(), 0);
  EXPECT_EQ(finishes(), 1);
}

// Each 0.35 covers three delays of 0.1, one full round of the three frames, so the position ends
// where it began in either direction.
TEST_F(CvxAnimationTest, LoopedAnimationsWrapBothWays) {
  controller().add("spin", range(3), 10);
  controller().play(std::string("spin"));
  auto spin = animation("spin");
  sprite->update(0.35);
  EXPECT_EQ(spin->get_curFrame(), 0);  // 1, 2, 0
  controller().play(std::string("spin"), false, true);  // other direction: restarts
  EXPECT_EQ(spin->get_curFrame(), 2);
  sprite->update(0.35);
  EXPECT_EQ(spin->get_curFrame(), 2);  // 1, 0, 2
  EXPECT_FALSE(spin->finished);
  EXPECT_EQ(finishes(), 0);
}

// After 0.25 the run is at position 2 with 0.05 on its timer, and a plain second play must keep
// both. Force restarts at the given frame with an empty timer, and a start of 99 is held to the
// last position, 11.
TEST_F(CvxAnimationTest, PlayingAgainResumesUnlessForcedOrEnded) {
  controller().add("run", range(12), 10);
  controller().add("once", range(2), 10, false);
  controller().play(std::string("run"));
  auto run = animation("run");
  sprite->update(0.25);
  controller().play(std::string("run"));
  EXPECT_EQ(run->get_curFrame(), 2);
  EXPECT_NEAR(run->_frameTimer, 0.05, 1e-12);
  controller().play(std::string("run"), true, false, 5);
  EXPECT_EQ(run->get_curFrame(), 5);
  EXPECT_EQ(run->_frameTimer, 0);
  controller().play(std::string("run"), true, false, 99);
  EXPECT_EQ(run->get_curFrame(), 11);

  controller().play(std::string("once"));
  // Two frames at 0.1 each are over after 0.2, so this one update also finishes the animation.
  sprite->update(0.25);
  ASSERT_TRUE(animation("once")->finished);
  controller().play(std::string("once"));  // ended: restarts without force
  EXPECT_FALSE(animation("once")->finished);
  EXPECT_EQ(animation("once")->get_curFrame(), 0);
  EXPECT_TRUE(run->finished);  // stopped when another became current
}

// The fixed seed makes the draws repeatable. Each start must lie within 0 to 11, and the 20 starts
// must not all equal the first one.
TEST_F(CvxAnimationTest, ANegativeStartFrameStartsAtARandomPosition) {
  corvexa::CvxG::random->internalSeed = 7;
  controller().add("run", range(12), 10);
  std::vector<int32_t> starts;
  for (int i = 0; i < 20; i++) {
    controller().play(std::string("run"), true, false, -1);
    starts.push_back(animation("run")->get_curFrame());
  }
  for (int32_t start : starts) {
    EXPECT_GE(start, 0);
    EXPECT_LE(start, 11);
  }
  EXPECT_NE(std::count(starts.begin(), starts.end(), starts[0]), 20);
}

// Five frames: 7 wraps to 2, while -1 keeps its sign as the C++ remainder does. The index then
// reads -1 and the sprite shows frame 0.
TEST_F(CvxAnimationTest, FrameIndicesWrapByTheFrameCountKeepingTheirSign) {
  auto five = runtime::make<CvxSprite>();
  five->loadGraphic(CvxGraphic::fromRectangle(80, 16, 0xFFFFFFFFu), true, 16, 16);
  EXPECT_EQ(five->animation->set_frameIndex(7), 2);
  EXPECT_EQ(five->get_frame(), five->get_frames()->frames->get(2));
  EXPECT_EQ(five->animation->set_frameIndex(-1), -1);
  EXPECT_EQ(five->get_frame(), five->get_frames()->frames->get(0));
  five->destroy();

  // A sprite that has loaded no graphic has nothing to wrap by: the setter gives -1 and the
  // callback does not run.
  auto empty = runtime::make<CvxSprite>();
  int calls = 0;
  empty->animation->callback = [&](CvxAnimationController::Name, int32_t, int32_t) { calls++; };
  EXPECT_EQ(empty->animation->set_frameIndex(3), -1);
  EXPECT_EQ(calls, 0);
  empty->destroy();
}

TEST_F(CvxAnimationTest, NewFramesDestroyTheAnimations) {
  controller().add("run", range(12), 10);
  controller().play(std::string("run"));
  // This reference keeps the animation alive after the controller drops it, so its cleared frames
  // can still be checked.
  auto run = animation("run");
  sprite->makeGraphic(8, 8);
  EXPECT_TRUE(controller()._animations->empty());
  EXPECT_EQ(controller()._curAnim, nullptr);
  EXPECT_EQ(run->frames, nullptr);
  EXPECT_EQ(controller().get_frameIndex(), 0);
}

} // namespace
