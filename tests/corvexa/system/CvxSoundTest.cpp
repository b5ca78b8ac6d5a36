/*
 * Checks playback, volume and lifetime of single sounds, alone and inside groups, against a clock
 * that moves only when tick is called, so positions can be compared exactly. The fixture supplies
 * the short beep and loaded sounds, and tick steps the sounds handed to it. Volume meets in the
 * sound's transform, where the front end, the group and the sound itself multiply. The last part
 * writes a real file and loads it as a stream, which finishes at a tick instead of inside the
 * call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "corvexa/CvxG.h"
#include "corvexa/system/CvxSound.h"
#include "corvexa/system/CvxSoundGroup.h"
#include "corvexa/system/SoundFixture.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "kiln/utils/Assets.h"
#include "lumo/media/SoundMixer.h"
#include "lumo/media/SoundTransform.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"
#include "runtime/Resource.h"

namespace {

using corvexa::CvxG;
using corvexa::system::CvxSound;
using corvexa::system::CvxSoundGroup;
using CvxSoundTest = corvexa::test::SoundFixture;

// Existing, active and alive are separate flags: a new sound is alive from the start, exists once
// loaded and is active only while playing.
TEST_F(CvxSoundTest, StartsEmptyAndExistsOnceLoaded) {
  auto sound = runtime::make<CvxSound>();
  EXPECT_FALSE(sound->get_exists());
  EXPECT_FALSE(sound->get_active());
  EXPECT_TRUE(sound->get_alive());
  ASSERT_TRUE(sound->get_transform());
  EXPECT_EQ(sound->get_transform()->volume, 1);
  sound->loadEmbedded(beep());
  EXPECT_TRUE(sound->get_exists());
  // A lower bound is enough: other tests use positions and end times up to 60 ms, which must lie
  // inside the beep.
  EXPECT_GE(sound->get_length(), 70);
  EXPECT_EQ(sound->endTime, sound->get_length());  // until play replaces it
  sound->play();
  EXPECT_TRUE(sound->get_active());
  // Called without an end time, play clears the one that loading set.
  EXPECT_FALSE(sound->endTime.has_value());
}

TEST_F(CvxSoundTest, LoadsFromAnIdAClassOrNothingAtAll) {
  auto fromId = runtime::make<CvxSound>()->loadEmbedded(std::string("corvexa/sounds/beep.ogg"));
  EXPECT_EQ(fromId->get_sound(), beep());  // through the asset cache
  auto fromClass = runtime::make<CvxSound>()->loadEmbedded(runtime::ClassRegistry::find("__ASSET__corvexa_sounds_corvexa_ogg"));
  ASSERT_TRUE(fromClass->get_sound());
  EXPECT_GT(fromClass->get_length(), 0);
  // Neither a sound nor a sound class: it exists, silent, of length 0.
  for (const corvexa::system::CvxSoundAsset& asset :
       {corvexa::system::CvxSoundAsset(std::string("no/such.ogg")), corvexa::system::CvxSoundAsset(runtime::ClassRegistry::of<CvxSound>())}) {
    // Loading does not fail on such an asset, and play on the result is harmless but starts
    // nothing.
    auto sound = runtime::make<CvxSound>()->loadEmbedded(asset);
    EXPECT_TRUE(sound->get_exists());
    EXPECT_EQ(sound->get_length(), 0);
    sound->play();
    EXPECT_FALSE(sound->get_playing());
  }
  // A null asset leaves a playing sound as it is.
  auto playing = loadedBeep()->play();
  playing->loadEmbedded(nullptr);
  EXPECT_TRUE(playing->get_playing());
}

TEST_F(CvxSoundTest, PlayLeavesAPlayingSoundAloneUnlessForced) {
  auto sound = loadedBeep();
  sound->play(false, 0, 60.0);
  // The position is now 20 ms, so a start time of 40 that was wrongly honoured below would show.
  tick(20, {sound});
  sound->play(false, 40, 50.0);
  EXPECT_EQ(sound->get_time(), 20);
  EXPECT_EQ(sound->endTime, 60);  // not even the end time
  // Forcing replaces both values: the position jumps from 20 to 40, and the end time of 60 is
  // dropped because none is given.
  sound->play(true, 40);
  EXPECT_EQ(sound->get_time(), 40);
  EXPECT_FALSE(sound->endTime.has_value());
}

TEST_F(CvxSoundTest, APausedSoundResumesWhereItWasWithTheNewEndTime) {
  auto sound = loadedBeep();
  sound->play();
  tick(30, {sound});
  sound->pause();
  EXPECT_TRUE(sound->get_paused());
  EXPECT_FALSE(sound->get_active());
  EXPECT_EQ(sound->get_time(), 30);
  // The clock runs on for 100 ms while the sound is paused, yet the position has to stay at 30.
  tick(100, {sound});
  sound->play(false, 5, 50.0);  // the start time is ignored
  EXPECT_EQ(sound->get_time(), 30);
  EXPECT_EQ(sound->endTime, 50);
  // Continues from 30, so 10 ms later it stands at 40, still before the new end time of 50.
  tick(10, {sound});
  EXPECT_EQ(sound->get_time(), 40);

  sound->pause();
  // Unlike play, resume takes no times and only continues from the paused position.
  sound->resume();
  EXPECT_EQ(sound->get_time(), 40);
  sound->pause();
  sound->play(true, 5);  // forced: from the start time
  EXPECT_EQ(sound->get_time(), 5);
  EXPECT_FALSE(sound->get_paused());
}

TEST_F(CvxSoundTest, ALoopedSoundWithAnEndTimePlaysFromLoopTimeToTheEndAgainAndAgain) {
  int completions = 0;
  auto sound = loadedBeep(true, false, [&] { completions++; });
  sound->loopTime = 10;
  sound->play(false, 0, 30.0);
  std::vector<double> times;
  // Sampled after each step of 10 ms: 10, 20, then 30 is reached and wrapped within the same step,
  // so 10 is read. Steps 3, 5 and 7 wrap, which gives the three completions.
  for (int i = 0; i < 7; i++) {
    tick(10, {sound});
    times.push_back(sound->get_time());
  }
  // At 30 it completes and starts again from 10; the end time stays.
  EXPECT_EQ(times, (std::vector<double>{10, 20, 10, 20, 10, 20, 10}));
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(sound->endTime, 30);
}

TEST_F(CvxSoundTest, ALoopedSoundWithoutAnEndTimeRestartsWhenTheChannelCompletes) {
  int completions = 0;
  auto sound = loadedBeep(true, false, [&] { completions++; });
  sound->loopTime = 20;
  sound->play();
  // Goes 5 ms past the end so that the channel completes. The surplus is not carried into the next
  // round: the position is exactly the loop time of 20, not 25.
  tick(sound->get_length() + 5, {sound});
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(sound->get_playing());
  EXPECT_EQ(sound->get_time(), 20);
}

TEST_F(CvxSoundTest, CompletionEmptiesAnAutoDestroyedSoundAndKeepsAnOtherOneLoaded) {
  auto kept = loadedBeep();
  // The second argument turns on autoDestroy, the only difference between the two sounds.
  auto dropped = loadedBeep(false, true);
  kept->play();
  dropped->play();
  tick(kept->get_length() + 5, {kept, dropped});
  EXPECT_TRUE(kept->get_exists());
  EXPECT_FALSE(kept->get_active());
  EXPECT_EQ(kept->get_time(), 0);
  // A completed sound that was kept needs no reloading before it plays again.
  kept->play();
  EXPECT_TRUE(kept->get_playing());
  EXPECT_FALSE(dropped->get_exists());
  EXPECT_FALSE(dropped->get_sound());

  auto stopped = loadedBeep(false, true)->play();
  stopped->stop();
  EXPECT_FALSE(stopped->get_exists());  // stop with autoDestroy empties it too
}

TEST_F(CvxSoundTest, VolumeIsClampedButAnswersTheValueGiven) {
  auto sound = loadedBeep();
  // The setter returns its argument, while the stored volume is held between 0 and 1: 1.5 is
  // answered but 1 is kept.
  EXPECT_EQ(sound->set_volume(1.5), 1.5);
  EXPECT_EQ(sound->get_volume(), 1);
  EXPECT_EQ(sound->set_volume(-0.2), -0.2);
  EXPECT_EQ(sound->get_volume(), 0);
}

TEST_F(CvxSoundTest, TheVolumeLawMultipliesFrontEndGroupAndOwnVolume) {
  auto sound = loadedBeep();
  auto group = runtime::make<CvxSoundGroup>();
  sound->set_volume(0.5);
  group->add(sound);
  group->set_volume(2);  // amplifies
  // 1 (front end) × 2 (group) × 0.5 (own) = 1. The group's change arrives at once, without a tick.
  // Only the sound's own volume is clamped to 1, the group's is not.
  EXPECT_EQ(sound->get_transform()->volume, 1);
  sound->play();
  CvxG::sound->set_volume(0.5);  // reaches the sound at its next step
  EXPECT_EQ(sound->get_transform()->volume, 1);
  // The step picks up the front end's volume: 0.5 × 2 × 0.5 = 0.5.
  tick(10, {sound});
  EXPECT_EQ(sound->get_transform()->volume, 0.5);
  // Muting also waits for the next step and then makes the whole product 0, whatever the other
  // volumes are.
  CvxG::sound->muted = true;
  tick(10, {sound});
  EXPECT_EQ(sound->get_transform()->volume, 0);
  EXPECT_EQ(sound->amplitude, 0);  // no amplitudes at volume 0
  EXPECT_EQ(sound->amplitudeLeft, 0);
}

TEST_F(CvxSoundTest, ASoundBelongsToOneGroupAtATime) {
  auto sound = loadedBeep();
  auto first = runtime::make<CvxSoundGroup>(0.5);
  auto second = runtime::make<CvxSoundGroup>(0.25);
  EXPECT_TRUE(first->add(sound));
  // Adding a member again is refused with false and leaves no duplicate in the list.
  EXPECT_FALSE(first->add(sound));
  EXPECT_EQ(first->sounds.length(), 1);
  // Joining the second group takes the sound out of the first, and its volume follows: 0.25
  // instead of 0.5.
  EXPECT_TRUE(second->add(sound));
  EXPECT_EQ(first->sounds.length(), 0);
  EXPECT_EQ(second->sounds.length(), 1);
  EXPECT_EQ(sound->get_group(), second);
  EXPECT_EQ(sound->get_transform()->volume, 0.25);
  // Setting the group from the sound's side must update both member lists just as add does.
  sound->set_group(first);
  EXPECT_EQ(second->sounds.length(), 0);
  EXPECT_EQ(first->sounds.vector(), (std::vector<std::shared_ptr<CvxSound>>{sound}));
  EXPECT_TRUE(first->remove(sound));
  EXPECT_FALSE(first->remove(sound));
  EXPECT_FALSE(sound->get_group());
  // Without a group the factor falls back to 1.
  EXPECT_EQ(sound->get_transform()->volume, 1);
}

TEST_F(CvxSoundTest, ADestroyedMemberDoesNotStopTheGroupsVolumeChange) {
  auto group = runtime::make<CvxSoundGroup>();
  auto destroyed = loadedBeep();
  auto other = loadedBeep();
  // The sound to be destroyed joins first, so the volume change has to get past it before it
  // reaches the other one.
  group->add(destroyed);
  group->add(other);
  destroyed->destroy();  // stays a member, without a transform
  EXPECT_EQ(destroyed->get_group(), group);
  group->set_volume(0.5);
  EXPECT_EQ(other->get_transform()->volume, 0.5);
}

TEST_F(CvxSoundTest, FocusLossPausesOnlyWhatPlayedAndRegainingResumesIt) {
  auto playing = loadedBeep()->play();
  auto pausedByGame = loadedBeep()->play();
  tick(10, {playing, pausedByGame});
  pausedByGame->pause();
  tick(10, {playing, pausedByGame});
  // One sound is playing at 20 ms, the other was already paused by hand. Losing focus must
  // remember which of them it paused itself, because only that one may resume later.
  playing->onFocusLost();
  pausedByGame->onFocusLost();
  EXPECT_TRUE(playing->get_paused());
  tick(500, {playing, pausedByGame});
  playing->onFocus();
  pausedByGame->onFocus();
  EXPECT_TRUE(playing->get_playing());
  // The 500 ms without focus do not count: 10 + 10 = 20.
  EXPECT_EQ(playing->get_time(), 20);
  EXPECT_FALSE(pausedByGame->get_playing());
  EXPECT_TRUE(pausedByGame->get_paused());
}

TEST_F(CvxSoundTest, KillStopsButKeepsTheSoundAndDestroyDropsIt) {
  auto sound = loadedBeep()->play();
  sound->kill();
  EXPECT_FALSE(sound->get_alive());
  EXPECT_FALSE(sound->get_playing());
  EXPECT_TRUE(sound->get_sound());
  // Since kill kept the loaded sound, revive and play are enough to hear it again.
  sound->revive();
  sound->play();
  EXPECT_TRUE(sound->get_playing());
  auto group = runtime::make<CvxSoundGroup>();
  group->add(sound);
  sound->destroy();
  EXPECT_FALSE(sound->get_playing());
  EXPECT_FALSE(sound->get_sound());
  EXPECT_FALSE(sound->get_transform());
  EXPECT_EQ(sound->get_group(), group);  // destroy keeps the group
}

TEST_F(CvxSoundTest, WithoutAChannelTheSoundStopsExisting) {
  std::vector<std::shared_ptr<CvxSound>> sounds;
  // No tick runs in between, so no beep finishes and frees its channel: indexes 0 to 31 take all
  // 32, and index 32 gets none.
  for (int i = 0; i < 33; i++) sounds.push_back(loadedBeep()->play());
  EXPECT_TRUE(sounds[31]->get_active());
  EXPECT_FALSE(sounds[32]->get_exists());  // the mixer has 32 channels
  EXPECT_FALSE(sounds[32]->get_active());
  // Only the flags are cleared; the loaded data stays with the sound.
  EXPECT_TRUE(sounds[32]->get_sound());
}

} // namespace

namespace {

// A file under the asset root (the test program's folder), removed again afterwards.
struct StreamFile {
  // The process id keeps test programs running side by side from sharing a file. This field must
  // stay declared before the path, whose initialiser reads it.
  std::string url = "ozmira-stream-" + std::to_string(::getpid()) + ".ogg";
  std::filesystem::path path = kiln::utils::Assets::resolvePath(url);
  StreamFile() {
    auto bytes = runtime::Resource::getBytes("__ASSET__:file___ASSET__corvexa_sounds_beep_ogg");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                static_cast<std::streamsize>(bytes->size()));
  }
  // Tests declare this object before their sounds, so the file is removed only after those local
  // pointers are gone.
  ~StreamFile() { std::filesystem::remove(path); }
};

// Follows three streams of one file: loaded normally, overtaken by another load, and started
// through the front end.
TEST_F(CvxSoundTest, AStreamExistsAtOnceAndCallsBackWhenLoaded) {
  StreamFile file;
  int loads = 0;
  auto sound = runtime::make<CvxSound>()->loadStream(file.url, false, false, nullptr, [&] { loads++; });
  EXPECT_TRUE(sound->get_exists());
  EXPECT_EQ(loads, 0);  // the platform reads the file at once but reports it at the next tick
  // Completion is delivered here, so the length, the name and the callback are checked only after
  // this step.
  tick(10, {sound});
  EXPECT_EQ(loads, 1);
  EXPECT_GE(sound->get_length(), 70);
  EXPECT_TRUE(sound->name.has_value());  // from the file's comments

  // Loaded with something else before the stream completes: the stream is ignored.
  auto replaced = runtime::make<CvxSound>()->loadStream(file.url, false, false, nullptr, [&] { loads++; });
  // The later load wins. The count stays at 1 below because the overtaken stream must not call
  // back.
  replaced->loadEmbedded(beep());
  tick(10, {replaced});
  EXPECT_EQ(loads, 1);

  // Through the front end with auto-play: it plays once loaded.
  auto played = CvxG::sound->load(nullptr, 1, false, nullptr, false, true, file.url);
  // Auto-play cannot start before the data has arrived, so the sound is still silent here.
  EXPECT_FALSE(played->get_playing());
  tick(10, {played});
  EXPECT_TRUE(played->get_playing());
}

} // namespace
