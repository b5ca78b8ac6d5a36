// Keeps every engine test off a real audio device, whatever the machine has:
// the mixer then runs on the ticks of the test's manual clock, so positions
// and completions are deterministic.
#include <gtest/gtest.h>

#include <cstdlib>

#include "resources/EmbeddedResources.h"

namespace {

class SilentAudioForTheRun : public testing::Environment {
public:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "ozmira-no-such-driver", 1);
    resources::registerEmbeddedResources();
  }
};

[[maybe_unused]] testing::Environment* const silent = testing::AddGlobalTestEnvironment(new SilentAudioForTheRun);

} // namespace
