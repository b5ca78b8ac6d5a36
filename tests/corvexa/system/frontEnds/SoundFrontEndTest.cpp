#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/support/GameHarness.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "corvexa/system/ui/CvxSoundTray.h"
#include "corvexa/util/CvxSave.h"
#include "runtime/Dyn.h"
#include "runtime/Make.h"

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
  CvxG::save->data = std::make_shared<runtime::DynRecord>();  // what a bound slot holds
  CvxG::save->data->set("volume", 0.5);
  CvxG::save->data->set("mute", true);
  auto sound = runtime::make<SoundFrontEnd>();
  EXPECT_EQ(sound->get_volume(), 0.5);
  EXPECT_TRUE(sound->muted);
  CvxG::save->data->set("volume", 3);
  CvxG::save->data->remove("mute");
  sound = runtime::make<SoundFrontEnd>();
  EXPECT_EQ(sound->get_volume(), 1);
  EXPECT_FALSE(sound->muted);
  CvxG::resetStatics();
}

TEST(SoundFrontEnd, VolumeStaysWithinZeroAndOneAndTellsTheHandler) {
  auto sound = runtime::make<SoundFrontEnd>();
  std::vector<double> told;
  sound->volumeHandler = [&](double volume) { told.push_back(volume); };
  EXPECT_EQ(sound->set_volume(3), 1);
  EXPECT_EQ(sound->set_volume(-1), 0);
  EXPECT_EQ(sound->set_volume(0.25), 0.25);
  EXPECT_TRUE(std::isnan(sound->set_volume(NAN)));  // passes both tests
  sound->set_volume(1);
  sound->muted = true;
  sound->set_volume(0.5);
  EXPECT_EQ((std::vector<double>(told.begin(), told.begin() + 3)), (std::vector<double>{1, 0, 0.25}));
  EXPECT_EQ(told.back(), 0);  // muted: the effective volume is 0
  EXPECT_EQ(sound->get_volume(), 0.5);
}

TEST(SoundFrontEnd, VolumeStepsCarryTheirRoundingAndUnmute) {
  auto sound = runtime::make<SoundFrontEnd>();
  sound->muted = true;
  for (int i = 0; i < 3; i++) sound->changeVolume(-0.1);
  EXPECT_FALSE(sound->muted);
  EXPECT_EQ(sound->get_volume(), 0.7000000000000001);
}

TEST(SoundFrontEnd, ChangesShowTheVolumeOverlayWhileItIsEnabled) {
  corvexa::test::GameHarness harness;
  harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  auto tray = harness.game->soundTray;
  std::vector<double> told;
  CvxG::sound->volumeHandler = [&](double volume) { told.push_back(volume); };
  CvxG::sound->toggleMuted();
  EXPECT_TRUE(CvxG::sound->muted);
  EXPECT_TRUE(tray->active);
  CvxG::sound->toggleMuted();
  EXPECT_EQ(told, (std::vector<double>{0, 1}));

  CvxG::game->soundTray = nullptr;  // no overlay: the volume still changes
  CvxG::sound->changeVolume(-0.5);
  EXPECT_EQ(CvxG::sound->get_volume(), 0.5);
  CvxG::game->soundTray = tray;
  for (int i = 0; i < 200; i++) tray->update(16);
  CvxG::sound->soundTrayEnabled = false;
  CvxG::sound->changeVolume(0.1);
  EXPECT_FALSE(tray->active);
}

} // namespace
