#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "backend/audio/Mixer.h"
#include "backend/audio/SdlAudioDevice.h"
#include "platform/support/ChangedEnvironment.h"

// libpulse says on standard error that it cannot make its folder in a HOME it cannot write to.
// Nothing of it reaches standard error: a failed open names it, a good one drops it.
TEST(SdlAudioDevice, PulseAudiosOwnLinesStayOffStandardError) {
  const support::ChangedEnvironment environment(
      {"SDL_AUDIODRIVER=pulseaudio", "HOME=/dev/null", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "PULSE_SERVER"});
  backend::audio::Mixer mixer;
  backend::audio::SdlAudioDevice device(mixer);
  std::string reason;
  testing::internal::CaptureStderr();
  const bool opened = device.open(reason);
  device.close();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  if (opened) {
    std::cout << "[ case ] a PulseAudio server answered: its lines were dropped\n";
  } else if (reason.find("PulseAudio") == std::string::npos && reason.find("pulse") == std::string::npos) {
    std::cout << "[ case ] SDL has no PulseAudio here: " << reason << "\n";
  } else {
    std::cout << "[ case ] no PulseAudio server: " << reason << "\n";
    EXPECT_NE(reason.find("Failed to create secure directory (/dev/null/.config/pulse)"), std::string::npos) << reason;
  }
}
