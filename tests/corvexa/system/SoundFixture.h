#pragma once
// Sounds against the manual clock and the mixer without a device: a tick
// advances the clock, lets the platform deliver positions and completions,
// then updates the sounds as the front end would.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "corvexa/CvxG.h"
#include "corvexa/system/CvxSound.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "kiln/Clock.h"
#include "lumo/media/Sound.h"
#include "lumo/media/SoundMixer.h"
#include "lumo/utils/Assets.h"
#include "runtime/Make.h"

namespace corvexa::test {

class SoundFixture : public testing::Test {
protected:
  SoundFixture() {
    CvxG::initStatics();
    CvxG::resetStatics();
    CvxG::sound = runtime::make<system::frontEnds::SoundFrontEnd>();
  }
  ~SoundFixture() override {
    lumo::media::SoundMixer::stopAll();
    CvxG::resetStatics();
  }

  static std::shared_ptr<lumo::media::Sound> beep() { return lumo::utils::Assets::getSound("corvexa/sounds/beep.ogg"); }
  std::shared_ptr<system::CvxSound> loadedBeep(bool looped = false, bool autoDestroy = false,
                                              system::CvxSound::Callback onComplete = nullptr) {
    return runtime::make<system::CvxSound>()->loadEmbedded(beep(), looped, autoDestroy, std::move(onComplete));
  }

  // ms on the clock, the platform's tick, then an update of each sound.
  void tick(double ms, std::initializer_list<std::shared_ptr<system::CvxSound>> sounds) {
    clock.advance(ms);
    lumo::media::SoundMixer::_deliverEvents();
    for (const auto& sound : sounds)
      if (sound->get_active()) sound->update(ms / 1000);
  }

  kiln::ManualClock clock{5000};
};

} // namespace corvexa::test
