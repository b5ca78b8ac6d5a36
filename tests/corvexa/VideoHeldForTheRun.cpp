// Holds SDL's video subsystem for the whole test run. Windows come and go in
// many tests; without this each last window would close the X connection and
// Mesa would unload its driver, and the leak checker at exit could then no
// longer tell the driver's own allocations (suppressed) from ours.
#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class VideoHeldForTheRun : public testing::Environment {
public:
  void SetUp() override { SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
  // Deliberately no TearDown: the driver stays loaded until the process ends.
};

[[maybe_unused]] testing::Environment* const held = testing::AddGlobalTestEnvironment(new VideoHeldForTheRun);

} // namespace
