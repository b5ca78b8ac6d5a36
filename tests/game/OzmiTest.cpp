/*
 * Drives the character through running and jumping, and checks which animation frame shows and
 * when she can be hit. Most tests add her to a running game, send a key, pad or mouse event and
 * then step the game, as input takes effect only in a step. One test skips the input and calls
 * onJump and update directly for exact timing. The last one draws four of her frames into a
 * picture file and checks pixels near the ground.
 */
#include "game/Ozmi.h"

#include <gtest/gtest.h>

#include "corvexa/CvxState.h"
#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/input/InputGame.h"
#include "corvexa/input/gamepad/FakeControllers.h"
#include "corvexa/input/keyboard/CvxKey.h"
#include "game/support/GameFiles.h"
#include "lumo/display/BitmapData.h"
#include "platform/support/ReferenceImages.h"

namespace {

using corvexa::input::keyboard::CvxKey;
using game::Ozmi;

class OzmiTest : public testing::Test {
protected:
  // The comma expression loads the game's files before the InputGame member is built; its result
  // is dropped and only updateRate is passed on. The extra parentheses keep it a single argument.
  explicit OzmiTest(int32_t updateRate = 50) : game((game_test::gameFiles(), updateRate)) {
    ozmi = runtime::make<Ozmi>(818, 29);
    game.harness.game->_state->add(ozmi);
  }
  std::string shown() const { return ozmi->animation->get_name().value_or("none"); }
  int32_t frame() const { return ozmi->animation->get_frameIndex(); }

  corvexa::test::InputGame game;
  std::shared_ptr<Ozmi> ozmi;
};

TEST_F(OzmiTest, RunsUntilAnyKeyMakesHerJumpOnceThenRunsAgain) {
  EXPECT_EQ(ozmi->get_width(), 208);
  EXPECT_EQ(ozmi->get_height(), 512);
  game.step();
  EXPECT_EQ(shown(), "run");
  EXPECT_TRUE(ozmi->canHit());
  game.keyDown(CvxKey::M);  // the sound hot keys count too
  game.step();
  EXPECT_EQ(shown(), "jump");
  EXPECT_EQ(frame(), 11);
  // The jump shows frames 11 to 22, twelve frames at 20 a second, which is 0.6 s or 30 steps of
  // 0.02 s. The bound ends the loop even if the jump never does.
  for (int i = 0; i < 30 && shown() == "jump"; ++i) game.step();  // 0.6 s of jump
  EXPECT_EQ(shown(), "run");
  EXPECT_EQ(frame(), 0);
}

TEST_F(OzmiTest, AnyButtonOfAGamepadMakesHerJump) {
  corvexa::test::FakeControllers pads;
  pads.plug(7);
  game.step();
  EXPECT_EQ(shown(), "run");
  pads.set(7, 9, 1.0);  // the platform's "Y"
  game.step();
  EXPECT_EQ(shown(), "jump");
}

TEST_F(OzmiTest, ALeftClickMakesHerJump) {
  game.mouse(lumo::events::MouseEvent::MOUSE_DOWN);
  game.step();
  EXPECT_EQ(shown(), "jump");
}

TEST_F(OzmiTest, SheFlies0_1To0_55SecondsIntoTheJump) {
  ozmi->onJump(nullptr);
  // Frame 13 begins 2/20 = 0.1 s into the jump and frame 22 begins 11/20 = 0.55 s into it, so she
  // can't be hit from frame 13 to 21. The twelfth update ends the jump, hence "run" after the
  // loop.
  for (int32_t expected = 11; expected <= 22; ++expected) {
    EXPECT_EQ(frame(), expected);
    EXPECT_EQ(ozmi->canHit(), expected < 13 || expected > 21) << "frame " << expected;
    // Slightly more than 0.05 s, so that rounding can't leave the animation one frame behind.
    ozmi->update(0.0501);  // one frame of the jump's 20 a second
  }
  EXPECT_EQ(shown(), "run");
  EXPECT_TRUE(ozmi->canHit());
}

// With 100 updates a second against 50 frames, each game step runs two update steps.
class OzmiTwoStepsAFrameTest : public OzmiTest {
protected:
  OzmiTwoStepsAFrameTest() : OzmiTest(100) {}
};

TEST_F(OzmiTwoStepsAFrameTest, APressDuringTheJumpChangesNothingThoughTheActionCallsBackTwice) {
  game.keyDown(CvxKey::SPACE);
  game.step();
  EXPECT_EQ(shown(), "jump");
  // Eight steps of 0.02 s are 0.16 s, a little over three jump frames, so at least frame 14 is
  // showing.
  for (int i = 0; i < 8; ++i) game.step();  // well into the air
  const int32_t shownFrame = frame();
  EXPECT_GT(shownFrame, 13);
  game.keyUp(CvxKey::SPACE);
  game.step();
  game.keyDown(CvxKey::SPACE);
  game.step();  // two update steps, the jump's callback in each
  EXPECT_EQ(shown(), "jump");
  // A restarted jump would be back at frame 11 and fail here.
  EXPECT_GE(frame(), shownFrame);
}

TEST_F(OzmiTest, PictureOfFrames0_4_11And17SideBySide) {
  const int32_t frames[] = {0, 4, 11, 17};
  // The opaque background colour doubles as the mark for "nothing drawn" in the pixel checks
  // below.
  auto picture = runtime::make<lumo::display::BitmapData>(4 * Ozmi::FRAME_WIDTH, Ozmi::FRAME_HEIGHT, false, 0xFF141428u);
  for (int32_t i = 0; i < 4; ++i) {
    ozmi->animation->set_frameIndex(frames[i]);
    auto pixels = ozmi->updateFramePixels();
    ASSERT_TRUE(pixels);
    auto placed = runtime::make<lumo::geom::Matrix>(1, 0, 0, 1, i * Ozmi::FRAME_WIDTH, 0);
    picture->draw(pixels, placed.get());
  }
  const std::string path = kiln::utils::Assets::resolvePath("ozmi-frames-0-4-11-17.png");
  support::writePng(path, *picture);
  std::printf("the character's frames 0, 4, 11 and 17: %s\n", path.c_str());
  // Frame 17 is high in the air: its bottom rows are empty where frame 0's feet stand.
  bool feetAt0 = false, feetAt17 = false;
  // Row 505 is close to the bottom of the 512 pixel high frame. Adding three frame widths to x
  // moves the look-up to the fourth slot, which holds frame 17.
  for (int32_t x = 0; x < Ozmi::FRAME_WIDTH; ++x) {
    feetAt0 = feetAt0 || picture->getPixel32(x, 505) != 0xFF141428u;
    feetAt17 = feetAt17 || picture->getPixel32(3 * Ozmi::FRAME_WIDTH + x, 505) != 0xFF141428u;
  }
  EXPECT_TRUE(feetAt0);
  EXPECT_FALSE(feetAt17);
}

} // namespace
