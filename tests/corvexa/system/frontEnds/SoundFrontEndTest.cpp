/*
 * Exercises the sound front end at three depths: made on its own, driven through a sound fixture
 * with a manual clock, and run inside a started game with its overlay and hot keys. The statics of
 * CvxG carry the state between the steps: the save record is read when a front end is constructed,
 * so a test that depends on saved values fills the record first. A change of volume or mute then
 * flows to the volume handler, the overlay and the record. Tests that alter the statics by hand
 * reset them at the end, because the next test shares them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/input/InputGame.h"
#include "corvexa/input/keyboard/CvxKey.h"
#include "corvexa/system/CvxSound.h"
#include "corvexa/system/CvxSoundGroup.h"
#include "corvexa/system/SoundFixture.h"
#include "corvexa/support/GameHarness.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "corvexa/system/ui/CvxSoundTray.h"
#include "corvexa/util/CvxSave.h"
#include "runtime/Dyn.h"
#include "lumo/media/SoundTransform.h"
#include "lumo/net/SharedObject.h"
#include "runtime/Make.h"
#include "support/WarningRecorder.h"

namespace {

using corvexa::CvxG;
using corvexa::system::frontEnds::SoundFrontEnd;

TEST(SoundFrontEnd, StartsAtFullVolumeWithTheHotKeys) {
  CvxG::initStatics();
  CvxG::resetStatics();
  auto sound = runtime::make<SoundFrontEnd>();
  EXPECT_EQ(sound->get_volume(), 1.0);
  EXPECT_FALSE(sound->muted);
  EXPECT_TRUE(sound->soundTrayEnabled);
  EXPECT_EQ(sound->muteKeys.vector(), (std::vector<int32_t>{48, 96}));
  EXPECT_EQ(sound->volumeUpKeys.vector(), (std::vector<int32_t>{187, 107}));
  EXPECT_EQ(sound->volumeDownKeys.vector(), (std::vector<int32_t>{189, 109}));
}

TEST(SoundFrontEnd, ReadsTheSavedVolumeAndMuteFlagWhenItIsMade) {
  CvxG::initStatics();
  CvxG::resetStatics();
  // The record has to be in place before the front end is made, since volume and mute are picked
  // up during construction. Setting them afterwards would leave the defaults of 1 and not muted.
  CvxG::save->data = std::make_shared<runtime::DynRecord>();  // what a bound slot holds
  CvxG::save->data->set("volume", 0.5);
  CvxG::save->data->set("mute", true);
  auto sound = runtime::make<SoundFrontEnd>();
  EXPECT_EQ(sound->get_volume(), 0.5);
  EXPECT_TRUE(sound->muted);
  // A saved 3 is a finite number and so is accepted, but it is limited to 1. An absent mute flag
  // counts as not muted. The second front end has to be a new object, because the first has
  // already read the record.
  CvxG::save->data->set("volume", 3);
  CvxG::save->data->remove("mute");
  sound = runtime::make<SoundFrontEnd>();
  EXPECT_EQ(sound->get_volume(), 1);
  EXPECT_FALSE(sound->muted);
  CvxG::resetStatics();
}

TEST(SoundFrontEnd, ASavedVolumeThatIsNotAFiniteNumberOrAMuteThatIsNotABooleanFallsBackInOneLineEach) {
  CvxG::initStatics();
  CvxG::resetStatics();
  CvxG::save->data = std::make_shared<runtime::DynRecord>();
  struct Case {
    runtime::Dyn volume, mute;
    const char* line;
  };
  // Each row spoils one of the two values and leaves the other usable, so one bad value must give
  // one warning and must not disturb the reading of its neighbour.
  const Case cases[] = {
      {NAN, true, "corvexa.sound: the saved volume nan (a number) is not a finite number; using 1"},
      {INFINITY, true, "corvexa.sound: the saved volume inf (a number) is not a finite number; using 1"},
      {-INFINITY, true, "corvexa.sound: the saved volume -inf (a number) is not a finite number; using 1"},
      {"abc", true, "corvexa.sound: the saved volume \"abc\" (a string) is not a finite number; using 1"},
      {0.5, 1, "corvexa.sound: the saved mute flag 1 (a number) is not true or false; not muted"},
      {0.5, "true", "corvexa.sound: the saved mute flag \"true\" (a string) is not true or false; not muted"},
  };
  for (const Case& c : cases) {
    CvxG::save->data->set("volume", c.volume);
    CvxG::save->data->set("mute", c.mute);
    // A recorder made anew in each pass holds just the lines of this construction, which lets the
    // whole list be compared with a single expected line.
    testsupport::WarningRecorder warnings;
    auto sound = runtime::make<SoundFrontEnd>();
    // The expectations follow from the input: with NAN the volume is bad, so 1.0 and the good flag
    // true are expected. With 0.5 and a flag of 1 the volume is good, so 0.5 and not muted are
    // expected.
    const bool volumeBad = !c.volume.isNumber() || !std::isfinite(c.volume.asNumber());
    EXPECT_EQ(sound->get_volume(), volumeBad ? 1.0 : 0.5) << c.line;
    EXPECT_EQ(sound->muted, volumeBad) << c.line;  // the good mute flags are all true
    EXPECT_EQ(warnings.lines(), std::vector<std::string>{c.line});
  }
  CvxG::resetStatics();
}

TEST(SoundFrontEnd, TheLineNamesTheFallbackVolumeTheProgramSet) {
  CvxG::initStatics();
  CvxG::resetStatics();
  CvxG::save->data = std::make_shared<runtime::DynRecord>();
  CvxG::save->data->set("volume", "abc");
  CvxG::save->data->set("mute", "true");
  // The fallback is a static field and outlives this front end, so it is put back to 1.0 straight
  // after the construction, ahead of the expectations.
  SoundFrontEnd::fallbackVolume = 0.5;  // as the game sets it
  testsupport::WarningRecorder warnings;
  auto sound = runtime::make<SoundFrontEnd>();
  SoundFrontEnd::fallbackVolume = 1.0;
  EXPECT_EQ(sound->get_volume(), 0.5);
  EXPECT_FALSE(sound->muted);
  // Both values are bad here, and the order of the lines is part of the expectation: volume first,
  // then mute.
  EXPECT_EQ(warnings.lines(), (std::vector<std::string>{
                                  "corvexa.sound: the saved volume \"abc\" (a string) is not a finite number; using 0.5",
                                  "corvexa.sound: the saved mute flag \"true\" (a string) is not true or false; not muted"}));
  CvxG::save->data->set("volume", 0.25);  // a usable one is taken as it is
  EXPECT_EQ(runtime::make<SoundFrontEnd>()->get_volume(), 0.25);
  CvxG::resetStatics();
}

TEST(SoundFrontEnd, VolumeStaysWithinZeroAndOneAndTellsTheHandler) {
  auto sound = runtime::make<SoundFrontEnd>();
  std::vector<double> told;
  // The handler receives the effective volume, which differs from the stored one while muted. The
  // list therefore records what a listener would hear of each call.
  sound->volumeHandler = [&](double volume) { told.push_back(volume); };
  EXPECT_EQ(sound->set_volume(3), 1);
  EXPECT_EQ(sound->set_volume(-1), 0);
  EXPECT_EQ(sound->set_volume(0.25), 0.25);
  EXPECT_TRUE(std::isnan(sound->set_volume(NAN)));  // passes both tests
  // Replaces the NaN left by the previous call with a usable volume before the muted case begins.
  sound->set_volume(1);
  sound->muted = true;
  sound->set_volume(0.5);
  // The fourth entry told is NaN, which is unequal even to itself, so a comparison of the whole
  // list could not succeed. Just the first three entries are compared.
  EXPECT_EQ((std::vector<double>(told.begin(), told.begin() + 3)), (std::vector<double>{1, 0, 0.25}));
  EXPECT_EQ(told.back(), 0);  // muted: the effective volume is 0
  EXPECT_EQ(sound->get_volume(), 0.5);
}

TEST(SoundFrontEnd, VolumeStepsCarryTheirRoundingAndUnmute) {
  auto sound = runtime::make<SoundFrontEnd>();
  sound->muted = true;
  // In doubles the steps run 1, 0.9, 0.8, 0.7000000000000001. The exact comparison below pins that
  // the result is not rounded to tenths, and the first step already clears the mute.
  for (int i = 0; i < 3; i++) sound->changeVolume(-0.1);
  EXPECT_FALSE(sound->muted);
  EXPECT_EQ(sound->get_volume(), 0.7000000000000001);
}

TEST(SoundFrontEnd, ChangesShowTheVolumeOverlayWhileItIsEnabled) {
  corvexa::test::GameHarness harness;
  harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  // Keeps the overlay alive on its own, since the game's pointer to it is set to null further down
  // and restored from here.
  auto tray = harness.game->soundTray;
  std::vector<double> told;
  CvxG::sound->volumeHandler = [&](double volume) { told.push_back(volume); };
  CvxG::sound->toggleMuted();
  EXPECT_TRUE(CvxG::sound->muted);
  EXPECT_TRUE(tray->active);
  CvxG::sound->toggleMuted();
  // Muting tells the handler 0 and unmuting tells it the kept volume of 1, so the stored volume
  // survives a mute.
  EXPECT_EQ(told, (std::vector<double>{0, 1}));

  CvxG::game->soundTray = nullptr;  // no overlay: the volume still changes
  CvxG::sound->changeVolume(-0.5);
  EXPECT_EQ(CvxG::sound->get_volume(), 0.5);
  CvxG::game->soundTray = tray;
  // 200 updates of 16 ms come to 3.2 seconds, long enough for the overlay to finish its stay and
  // slide out. Without this it could still be active from the earlier toggles, and the check after
  // disabling it would say nothing.
  for (int i = 0; i < 200; i++) tray->update(16);
  CvxG::sound->soundTrayEnabled = false;
  CvxG::sound->changeVolume(0.1);
  EXPECT_FALSE(tray->active);
}

} // namespace

namespace {

using corvexa::system::CvxSound;
using SoundFrontEndSounds = corvexa::test::SoundFixture;

TEST_F(SoundFrontEndSounds, LoadPutsTheSoundInItsGroupAndRecyclesDestroyedOnes) {
  auto& front = *CvxG::sound;
  // With nothing to load the result is null and no object enters the list, so a caller has to
  // expect null.
  EXPECT_EQ(front.load(), nullptr);
  EXPECT_EQ(front.list->length, 0);
  auto first = front.load(beep(), 0.5);
  EXPECT_EQ(first->get_group(), front.defaultSoundGroup);
  EXPECT_EQ(first->get_volume(), 0.5);
  EXPECT_FALSE(first->get_playing());
  // The sixth argument starts the sound at once; the first load left it out and its sound stayed
  // silent.
  auto second = front.load(beep(), 1, false, nullptr, false, true);
  EXPECT_TRUE(second->get_playing());
  EXPECT_EQ(front.list->length, 2);

  front.destroy();  // a state switch
  // Destroying takes the sounds out of their group but leaves their objects in the list. The next
  // load picks up one of those two objects, which is why the length stays at 2.
  EXPECT_EQ(front.defaultSoundGroup->sounds.length(), 0);
  EXPECT_EQ(front.list->length, 2);
  auto reused = front.load(beep());
  EXPECT_TRUE(reused == first || reused == second);
  EXPECT_EQ(front.list->length, 2);
  EXPECT_TRUE(reused->get_exists());

  // The last argument is a callback. Of the two loads the missing file must not call it and the
  // beep must, which gives a count of 1.
  int loaded = 0;
  front.load(std::string("no/such.ogg"), 1, false, nullptr, false, false, std::nullopt, nullptr, [&] { loaded++; });
  front.load(beep(), 1, false, nullptr, false, false, std::nullopt, nullptr, [&] { loaded++; });
  EXPECT_EQ(loaded, 1);  // only a sound that holds a platform sound
}

TEST_F(SoundFrontEndSounds, MusicSurvivesStateSwitchesButNotTheReset) {
  auto& front = *CvxG::sound;
  front.playMusic(beep(), 0.5);
  auto music = front.music;
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->persist);
  EXPECT_TRUE(music->looped);
  EXPECT_EQ(music->get_group(), front.defaultMusicGroup);
  EXPECT_EQ(front.list->length, 0);  // not in the list
  // Moves the music off its start, so that the time of 0 expected after the second playMusic
  // really shows a restart.
  tick(30, {music});
  front.playMusic(beep());  // stops the first and reuses the object
  EXPECT_EQ(front.music, music);
  EXPECT_EQ(music->get_time(), 0);
  EXPECT_EQ(music->get_volume(), 1);

  auto kept = front.load(beep(), 1, false, nullptr, false, true);
  // A sound marked persist passes through a plain destroy just as the music does; destroy(true)
  // overrides the mark for both.
  kept->persist = true;
  front.destroy();
  EXPECT_EQ(front.music, music);
  EXPECT_TRUE(music->get_playing());
  EXPECT_TRUE(kept->get_playing());
  front.destroy(true);
  EXPECT_EQ(front.music, nullptr);
  EXPECT_FALSE(music->get_playing());
  EXPECT_FALSE(kept->get_exists());
}

TEST_F(SoundFrontEndSounds, UpdateFollowsTheMusicAndTheListAndFocusReachesBoth) {
  auto& front = *CvxG::sound;
  front.playMusic(beep());
  auto effect = front.load(beep(), 1, false, nullptr, false, true);
  front.set_volume(0.5);
  // The order matters: the clock moves first, then the mixer delivers its events, then the front
  // end updates and the sounds take over their new positions. The clock and get_time count in
  // milliseconds, update in seconds, so 20 matches 0.02.
  clock.advance(20);
  lumo::media::SoundMixer::_deliverEvents();
  front.update(0.02);
  EXPECT_EQ(front.music->get_time(), 20);
  EXPECT_EQ(effect->get_time(), 20);
  EXPECT_EQ(effect->get_transform()->volume, 0.5);  // within one step
  front.onFocusLost();
  EXPECT_TRUE(front.music->get_paused());
  EXPECT_TRUE(effect->get_paused());
  front.onFocus();
  EXPECT_TRUE(front.music->get_playing());
  EXPECT_TRUE(effect->get_playing());
}

TEST(SoundFrontEndInTheGame, TheOverlaysBeepReusesOneSound) {
  corvexa::test::GameHarness harness;
  harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  // Five quick changes each ask for the overlay's beep, yet the list ends with one member, so a
  // beep does not add an object per key press.
  for (int i = 0; i < 5; i++) CvxG::sound->changeVolume(-0.1);
  EXPECT_EQ(CvxG::sound->list->length, 1);
  auto beep = CvxG::sound->list->members->get(0);
  EXPECT_TRUE(beep->get_playing());
  CvxG::sound->destroy();  // a state switch takes the beep; the next press loads one again
  // The pointer taken earlier is still the list's single member, so its playing again shows that
  // the destroyed object was revived and not replaced.
  CvxG::sound->toggleMuted();
  EXPECT_EQ(CvxG::sound->list->length, 1);
  EXPECT_TRUE(beep->get_playing());
}

TEST(SoundFrontEndInTheGame, AChangeJustBeforeExitIsSavedAndRestoredAtTheNextStart) {
  // Declared outside the inner block so that the saved bytes outlast the first game. That harness
  // must be gone before the second one starts, as both use the same statics.
  std::string saved;
  {
    corvexa::test::GameHarness harness;
    harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
    CvxG::sound->changeVolume(-0.5);
    CvxG::sound->toggleMuted();
    lumo::net::SharedObject::flushAll(0);  // the exit, while the overlay still shows
    std::ifstream in(harness.storage.folder() / "corvexa.sol", std::ios::binary);
    saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(saved, "oy6:volumed0.5y4:mutetg");
  corvexa::test::GameHarness harness;
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // start reads the saved settings.
  std::ofstream(harness.storage.folder() / "corvexa.sol", std::ios::binary) << saved;
  harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  EXPECT_EQ(CvxG::sound->get_volume(), 0.5);
  EXPECT_TRUE(CvxG::sound->muted);
}

} // namespace

namespace {

using corvexa::input::keyboard::CvxKey;

// Members are initialised in the order declared, so the game exists by the time CvxG::sound is
// read for the reference. Swapping the two would bind it too early.
struct SoundHotKeys : testing::Test {
  corvexa::test::InputGame game;
  corvexa::system::frontEnds::SoundFrontEnd& sound = *CvxG::sound;

  // Pressed in one step, released in the next: the front end acts on the release.
  void tap(std::initializer_list<int32_t> keys) {
    // The keys go down together and come up together, so with two keys both releases fall into the
    // same step. The precedence test relies on that.
    for (int32_t key : keys) game.keyDown(key);
    game.step();
    for (int32_t key : keys) game.keyUp(key);
    game.step();
  }
};

TEST_F(SoundHotKeys, ReleasedKeysChangeTheVolumeAndShowTheOverlay) {
  struct Case {
    double volume;
    bool muted;
    int32_t key;
    double volumeAfter;
  };
  // Each step is 0.1 and the result stays within 0 and 1: 0.05 less 0.1 would be -0.05 and becomes
  // 0, while a volume of 1 stays at 1.
  const Case cases[] = {
      {1, true, CvxKey::PLUS, 1},             // at the top: unmuted, shown all the same
      {0.5, false, CvxKey::NUMPADPLUS, 0.6},
      {0.05, false, CvxKey::MINUS, 0},
      {0.5, true, CvxKey::NUMPADMINUS, 0.4},  // unmutes as well
  };
  for (const Case& c : cases) {
    sound.set_volume(c.volume);
    sound.muted = c.muted;
    // Hides the overlay left over from the previous row, so that its being active afterwards is
    // due to this key.
    game.harness.game->soundTray->active = false;
    game.keyDown(c.key);
    game.step();
    EXPECT_EQ(sound.get_volume(), c.volume) << "nothing on the press";
    game.keyUp(c.key);
    game.step();
    EXPECT_DOUBLE_EQ(sound.get_volume(), c.volumeAfter) << c.key;
    EXPECT_FALSE(sound.muted);
    EXPECT_TRUE(game.harness.game->soundTray->active);
  }
}

TEST_F(SoundHotKeys, ZeroTogglesMuteAndWinsOverTheVolumeKeys) {
  std::vector<double> told;
  sound.volumeHandler = [&](double volume) { told.push_back(volume); };
  sound.set_volume(0.5);
  sound.muted = true;
  // Drops the entry made by set_volume above, leaving just what the two taps report.
  told.clear();
  tap({CvxKey::ZERO});
  EXPECT_FALSE(sound.muted);
  tap({CvxKey::NUMPADZERO});
  EXPECT_TRUE(sound.muted);
  EXPECT_EQ(told, (std::vector<double>{0.5, 0}));
  // Released in one step with the plus key, zero flips the mute back off and the volume remains
  // 0.5; a volume step would have made it 0.6.
  tap({CvxKey::ZERO, CvxKey::PLUS});
  EXPECT_FALSE(sound.muted);
  EXPECT_EQ(sound.get_volume(), 0.5);
}

TEST_F(SoundHotKeys, StepsCarryTheRoundingOfDoubles) {
  for (int i = 0; i < 3; i++) tap({CvxKey::MINUS});
  EXPECT_EQ(sound.get_volume(), 0.7000000000000001);
  EXPECT_EQ(CvxG::save->data->get("volume").asNumber(), 0.7000000000000001);  // in the record at once
}

} // namespace
