/*
 * Checks how an angle is turned into one of a set of frames drawn at evenly spaced rotations. Most
 * tests build such an animation on the sprite's controller and set its angle directly, while the
 * controller's callback records each frame index that gets through. The last test installs the
 * animation in the controller instead, so that the sprite's own angle drives it, and checks that a
 * playing animation takes precedence.
 */
#include "corvexa/animation/CvxPrerotatedAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "corvexa/CvxSprite.h"
#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/frames/CvxFramesCollection.h"
#include "corvexa/support/GraphicsFixture.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxSprite;
using corvexa::animation::CvxAnimationController;
using corvexa::animation::CvxPrerotatedAnimation;
using corvexa::graphics::CvxGraphic;

// A sprite with 36 frames of 8 × 8, one for every 10 degrees, whose controller counts the frame
// indices it is handed.
class CvxPrerotatedAnimationTest : public testing_support::GraphicsFixture {
protected:
  // A width of 288 at 8 a frame gives the 36 frames. The callback is set after loading, so the
  // record starts empty.
  CvxPrerotatedAnimationTest() {
    sprite->loadGraphic(CvxGraphic::fromRectangle(288, 8, 0xFFFFFFFFu), true, 8, 8);
    controller().callback = [this](CvxAnimationController::Name, int32_t, int32_t index) { shown.push_back(index); };
  }
  ~CvxPrerotatedAnimationTest() override { sprite->destroy(); }
  CvxAnimationController& controller() { return *sprite->animation; }
  // The step is the number of degrees between two frames. The result is not installed in the
  // controller, so the sprite's angle does not reach it.
  std::shared_ptr<CvxPrerotatedAnimation> prerotated(double step) {
    return runtime::make<CvxPrerotatedAnimation>(sprite->animation, step);
  }

  std::shared_ptr<CvxSprite> sprite = runtime::make<CvxSprite>();
  std::vector<int32_t> shown;
};

// The count is 360 divided by the step, rounded to a whole number: 7 gives 51.4 and so 51, and 720
// gives 0.5, which still counts as one frame.
TEST_F(CvxPrerotatedAnimationTest, TheStepGivesTheFramesOfAWholeTurn) {
  struct Case {
    double step;
    int32_t rotations;
  } cases[] = {{10, 36}, {90, 4}, {7, 51}, {720, 1}};
  for (const Case& c : cases) {
    auto animation = prerotated(c.step);
    EXPECT_EQ(animation->rotations, c.rotations) << c.step;
    EXPECT_EQ(animation->name, "prerotated_animation");
    EXPECT_EQ(animation->get_curIndex(), 0);
  }
}

// The angle is divided by the step, rounded with halves going up, and wrapped by the frame count.
// With a step of 10, 354 gives 35.4 and frame 35, while 355 gives 35.5, rounds to 36 and wraps to
// 0. The angle itself is kept as given, so 370 reads back as 370 though it shows frame 1.
TEST_F(CvxPrerotatedAnimationTest, AnAngleShowsTheNearestTurnedFrame) {
  struct Case {
    double step, angle;
    int32_t index;
  } cases[] = {{10, 4, 0},   {10, 5, 1},   {10, 354, 35}, {10, 355, 0}, {10, -10, 35}, {10, 370, 1},
               {90, 44, 0},  {90, 45, 1},  {90, 135, 2},  {90, 315, 0}, {90, -45, 0}};
  for (const Case& c : cases) {
    auto animation = prerotated(c.step);
    EXPECT_EQ(animation->set_angle(c.angle), c.angle);
    EXPECT_EQ(animation->get_curIndex(), c.index) << c.step << " degrees a frame, angle " << c.angle;
    EXPECT_EQ(animation->get_angle(), c.angle);
  }
}

// Four calls lead to two reports, because repeating 20 or moving to 21 leaves the index at 2.
TEST_F(CvxPrerotatedAnimationTest, OnlyANewIndexReachesTheController) {
  auto animation = prerotated(10);
  animation->set_angle(20);
  animation->set_angle(20);
  animation->set_angle(21);  // still frame 2
  animation->set_angle(0);
  EXPECT_EQ(shown, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(controller().get_frameIndex(), 0);
}

// The refusal must come before anything is stored: angle 30 and its frame 3 are still there
// afterwards.
TEST_F(CvxPrerotatedAnimationTest, NaNIsRefusedAndChangesNothing) {
  auto animation = prerotated(10);
  animation->set_angle(30);
  try {
    animation->set_angle(std::nan(""));
    ADD_FAILURE() << "NaN accepted";
  } catch (const runtime::Exception& error) {
    EXPECT_EQ(error.value().asString(), "angle must not be NaN");
  }
  EXPECT_EQ(animation->get_angle(), 30);
  EXPECT_EQ(animation->get_curIndex(), 3);
}

// Zero and negative steps give no usable count, and 1000 gives 0.36, which rounds to no frame. The
// index then stays 0 and the controller is told nothing.
TEST_F(CvxPrerotatedAnimationTest, WithoutAWholeTurnOfFramesOnlyTheAngleIsKept) {
  for (double step : {0.0, -10.0, 1000.0}) {
    auto animation = prerotated(step);
    animation->set_angle(50);
    EXPECT_EQ(animation->get_angle(), 50);
    EXPECT_EQ(animation->get_curIndex(), 0);
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(CvxPrerotatedAnimationTest, TheSpritesAngleChoosesTheFrameWhileNoAnimationPlays) {
  // From here on the sprite's angle reaches the animation: 90 degrees at 10 a frame is frame 9.
  controller()._prerotated = prerotated(10);
  sprite->set_angle(90);
  EXPECT_EQ(controller().get_frameIndex(), 9);
  EXPECT_EQ(sprite->get_frame(), sprite->get_frames()->frames->get(9));

  controller().add("spin", {4, 5});
  controller().play(std::string("spin"));
  sprite->set_angle(180);  // the playing animation owns the frame
  EXPECT_EQ(controller()._prerotated->get_angle(), 90);

  // The extra reference outlives destroyAnimations, so the cleared name can be read after the
  // controller has let go.
  auto kept = controller()._prerotated;
  controller().destroyAnimations();
  EXPECT_EQ(controller()._prerotated, nullptr);
  EXPECT_EQ(kept->name, std::nullopt);
}

} // namespace
