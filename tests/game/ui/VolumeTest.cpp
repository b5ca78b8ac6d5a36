/*
 * Checks the volume control, a speaker icon beside a track with a ball, against the engine's sound
 * settings and the save file. Presses and drags go in through the simulated pointer and take
 * effect in a game step; the tests then compare the engine's volume and mute flag with the ball's
 * place and the icon's frame. Changes also go the other way: whatever sets the engine's volume or
 * mute flag, the control must show it after the next step. Saving waits for the mouse button's
 * release.
 */
#include "game/ui/Volume.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "corvexa/CvxG.h"
#include "corvexa/CvxState.h"
#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/input/InputGame.h"
#include "corvexa/input/keyboard/CvxKey.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "corvexa/util/CvxSave.h"
#include "game/support/GameFiles.h"
#include "lumo/display/Stage.h"
#include "runtime/Number.h"
#include "support/WarningRecorder.h"

namespace {

using corvexa::CvxG;
using game::ui::Volume;
using lumo::events::MouseEvent;

// With these numbers the icon takes x 140 to 260 and the track 260 to 840. The track's hitbox runs
// from y 975 to 1055, so it reaches below Y + H = 1035.
constexpr double X = 140, Y = 955, W = 700, H = 80;

class VolumeTest : public testing::Test {
protected:
  // As the scale is 1, pointer positions can be worked out directly from the control's own
  // coordinates.
  VolumeTest() : game((game_test::gameFiles(), 50)) { CvxG::scaleMode->scale->set(1, 1); }

  std::shared_ptr<Volume> widget() {
    auto volume = runtime::make<Volume>(X, Y, W, H);
    game.harness.game->_state->add(volume);
    return volume;
  }
  void pointAt(double x, double y) { lumo::display::Stage::_setPointer(x, y); }
  void pressAt(double x, double y) {
    pointAt(x, y);
    game.mouse(MouseEvent::MOUSE_DOWN);
    game.step();
  }
  void release() {
    game.mouse(MouseEvent::MOUSE_UP);
    game.step();
  }
  double ballCentre(const Volume& v) { return v.ball->get_x() + v.ball->get_width() / 2; }
  // Where the ball's centre belongs for a value: 0.25 gives 260 + 580 × 0.25 = 405.
  double ballAt(const Volume& v, double value) { return v.track->get_x() + v.track->get_width() * value; }
  double volume() { return CvxG::sound->get_volume(); }
  // The save slot's file as it is on disk; "" while it was never written.
  std::string savedFile() {
    // A file that can't be opened yields no characters, which gives the empty string.
    std::ifstream in(game.harness.storage.folder() / "corvexa.sol", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  corvexa::test::InputGame game;
};

TEST_F(VolumeTest, SizesFollowTheHeight) {
  auto v = widget();
  EXPECT_EQ(v->icon->get_width(), 120);
  EXPECT_EQ(v->icon->spr->get_width(), 80);
  EXPECT_EQ(v->track->frameHeight, 13);
  EXPECT_EQ(v->track->get_height(), H);
  EXPECT_EQ(v->track->get_x(), X + 120);
  EXPECT_EQ(v->track->get_y(), Y + H / 4);
  EXPECT_EQ(v->track->get_width(), W - 120);
  EXPECT_EQ(v->ball->get_width(), 40);
  EXPECT_EQ(v->ball->get_height(), 40);
  EXPECT_EQ(v->ball->get_y(), Y + H / 2);
}

TEST_F(VolumeTest, SetVolumePutsTheBallOnTheTrackAndTheEngineClamps) {
  auto v = widget();
  const double left = v->track->get_x(), length = v->track->get_width();
  // For 1.5 the ball is placed past the track's end, at 260 + 870 = 1130, while the engine holds
  // 1. No step runs here; the next one would bring the ball back to the engine's value.
  const struct {
    double value, centre, engine;
  } cases[] = {{0, left, 0}, {1, left + length, 1}, {1.5, left + 1.5 * length, 1}, {0.25, left + length / 4, 0.25}};
  for (const auto& c : cases) {
    v->setVolume(c.value);
    EXPECT_DOUBLE_EQ(ballCentre(*v), c.centre) << c.value;
    EXPECT_DOUBLE_EQ(volume(), c.engine) << c.value;
  }
}

TEST_F(VolumeTest, APressOnTheTrackSetsTheVolumeWithinItsHitbox) {
  auto v = widget();
  const double left = v->track->get_x(), right = left + v->track->get_width();
  // The order of the rows matters: the last press, at y 974, misses the hitbox by one pixel and
  // must leave the 0.25 set by the row before it.
  const struct {
    double x, y, expected;
  } cases[] = {
      {left, Y + H / 2, 0}, {right, Y + H / 2, 1}, {(left + right) / 2, Y + H / 4, 0.5},  // top of the band
      {left + (right - left) / 4, Y + 5 * H / 4, 0.25},                                    // its bottom
      {right, Y + H / 4 - 1, 0.25},                                                        // above it: unchanged
  };
  for (const auto& c : cases) {
    pressAt(c.x, c.y);
    EXPECT_DOUBLE_EQ(volume(), c.expected) << c.x << ", " << c.y;
    release();
  }
  EXPECT_DOUBLE_EQ(ballCentre(*v), left + (right - left) / 4);
}

TEST_F(VolumeTest, ADragFromTheIconOntoTheTrackSetsTheVolumeAndKeepsTheSoundOn) {
  auto v = widget();
  // The press begins on the icon, but the release comes over the track at 260 + 435 = 695. The
  // icon therefore gets no click and the sound isn't muted.
  pressAt(X + 60, Y + 60);
  pointAt(v->track->get_x() + v->track->get_width() * 0.75, Y + 60);
  game.step();
  release();
  EXPECT_DOUBLE_EQ(volume(), 0.75);
  EXPECT_FALSE(CvxG::sound->muted);
  EXPECT_FALSE(v->icon->get_checked());
}

TEST_F(VolumeTest, StartsFromTheSavedVolumeOrFromAHalf) {
  // Starting from 1 shows that it is the new control that sets the half, as nothing has been saved
  // yet.
  CvxG::sound->set_volume(1);
  auto fresh = widget();
  EXPECT_DOUBLE_EQ(volume(), 0.5);
  EXPECT_DOUBLE_EQ(ballCentre(*fresh), fresh->track->get_x() + fresh->track->get_width() / 2);
  CvxG::save->data->set("volume", 0.3);
  // Brings the saved 0.3 into the engine before the second control is made, which must then keep
  // it and not go back to a half.
  CvxG::sound->loadSavedPrefs();
  widget();
  EXPECT_DOUBLE_EQ(volume(), 0.3);
}

TEST_F(VolumeTest, ASavedVolumeThatIsNoNumberStartsFromTheVolumeTheEnginesLineNamed) {
  using corvexa::system::frontEnds::SoundFrontEnd;
  CvxG::save->data->set("volume", "abc");
  // The round with 1.0 shows that an unusable saved value isn't treated like a missing one, which
  // would start from a half.
  for (double fallback : {Volume::FIRST_VOLUME, 1.0}) {  // as the game's Main sets it; the engine's own
    SoundFrontEnd::fallbackVolume = fallback;
    testsupport::WarningRecorder warnings;
    CvxG::sound->loadSavedPrefs();
    // The fallback is static, so it is put back at once for later tests. The control made next
    // must thus take its start from the volume the engine already holds.
    SoundFrontEnd::fallbackVolume = 1.0;
    auto v = widget();
    game.step();
    EXPECT_DOUBLE_EQ(volume(), fallback);
    EXPECT_DOUBLE_EQ(ballCentre(*v), ballAt(*v, fallback));
    EXPECT_EQ(warnings.lines(), std::vector<std::string>{"corvexa.sound: the saved volume \"abc\" (a string) is not a "
                                                         "finite number; using " + runtime::formatFloat(fallback)});
  }
}

TEST_F(VolumeTest, TheIconShowsTheEngineMuteFlagAndAClickFlipsIt) {
  auto v = widget();
  pointAt(X + 60, Y + 60);
  game.step();
  EXPECT_EQ(v->icon->spr->animation->get_frameIndex(), 0);
  // Set on the engine directly, past the control, so the icon can only learn of it during the next
  // step.
  CvxG::sound->muted = true;  // as the mute hot key does
  game.step();
  EXPECT_EQ(v->icon->spr->animation->get_frameIndex(), 1);
  game.mouse(MouseEvent::MOUSE_DOWN);
  game.step();
  release();
  EXPECT_FALSE(CvxG::sound->muted);
  EXPECT_EQ(v->icon->spr->animation->get_frameIndex(), 0);
  game.mouse(MouseEvent::MOUSE_DOWN);
  game.step();
  release();
  EXPECT_TRUE(CvxG::sound->muted);
  EXPECT_EQ(v->icon->spr->animation->get_frameIndex(), 1);
}

TEST_F(VolumeTest, AVolumeSetWithTheMouseIsWrittenToTheSaveFileWhenTheButtonIsReleased) {
  auto v = widget();
  // The press sets the volume at x 405 and the drag takes it on to x 695. Only the last value,
  // 0.75, may reach the file.
  pressAt(ballAt(*v, 0.25), Y + H / 2);
  pointAt(ballAt(*v, 0.75), Y + H / 2);
  game.step();
  EXPECT_EQ(savedFile(), "") << "nothing on disk while the drag goes on";
  release();
  EXPECT_EQ(savedFile(), "oy6:volumed0.75y4:mutefg");
  game.step();
  pressAt(X + 60, Y + 60);  // the speaker
  release();
  // Only the letter after "mute" differs from the text before, f then and t now; the click on the
  // speaker leaves the volume as it was.
  EXPECT_EQ(savedFile(), "oy6:volumed0.75y4:mutetg");

  // A press that never reaches the track changes nothing and writes nothing.
  pressAt(ballAt(*v, 0.5), Y - 5);
  release();
  EXPECT_EQ(savedFile(), "oy6:volumed0.75y4:mutetg");
}

TEST_F(VolumeTest, TheBallFollowsTheEngineVolumeWhoeverChangesIt) {
  auto v = widget();
  game.keyDown(corvexa::input::keyboard::CvxKey::PLUS);
  game.step();
  game.keyUp(corvexa::input::keyboard::CvxKey::PLUS);
  game.step();
  // One press of the key adds 0.1 to the half that a new control starts from.
  EXPECT_DOUBLE_EQ(volume(), 0.6);
  EXPECT_DOUBLE_EQ(ballCentre(*v), ballAt(*v, 0.6)) << "the hot key";
  CvxG::sound->set_volume(0.2);
  game.step();
  EXPECT_DOUBLE_EQ(ballCentre(*v), ballAt(*v, 0.2)) << "the engine's volume set from elsewhere";
  // The ball first goes past the end of the track, to 1130; the step then moves it to 840, the
  // place for the engine's 1.
  v->setVolume(1.5);
  game.step();
  EXPECT_DOUBLE_EQ(ballCentre(*v), ballAt(*v, 1)) << "where the engine clamped it";
  CvxG::sound->muted = true;
  game.step();
  EXPECT_DOUBLE_EQ(ballCentre(*v), ballAt(*v, 1)) << "muting leaves the volume";
}

} // namespace
