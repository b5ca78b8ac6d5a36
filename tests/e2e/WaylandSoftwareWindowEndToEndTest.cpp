// The CPU-drawn window on a Wayland compositor of the test's own (weston, nested in the test's X
// display): its frames reach the compositor through buffers of its own, so no OpenGL rasterizer
// runs for it, and the scene shows and goes on changing as the frames that follow reuse those
// buffers; a player's SDL_FRAMEBUFFER_ACCELERATION keeps SDL's way, its OpenGL renderer. A window
// the tests open themselves takes the game's way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/sdl/SdlWindow.h"
#include "e2e/GameProcess.h"
#include "e2e/OnNestedWeston.h"
#include "platform/support/ChangedEnvironment.h"
#include "platform/support/NativeTestWindow.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::GameProcess;
using e2e::Picture;

// Whether a thread of the process is one of Mesa's llvmpipe rasterizer threads.
bool runsTheRasterizer(int pid) {
  std::error_code error;
  for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (name.rfind("llvmpipe", 0) == 0) return true;
  }
  return false;
}

class WaylandSoftwareWindowEndToEndTest : public e2e::OnNestedWeston {};

TEST_F(WaylandSoftwareWindowEndToEndTest, ShowsItsFramesWithoutSdlsRendererUnlessThePlayerAsksForIt) {
  // Mesa's software rasterizer wherever SDL's renderer would draw, whatever GPU the machine has.
  const std::vector<std::string> reach{"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY=wayland-0",
                                       "XDG_RUNTIME_DIR=" + runtimeFolder.string(), "LIBGL_ALWAYS_SOFTWARE=1"};
  for (const bool sdlsWay : {false, true}) {
    SCOPED_TRACE(sdlsWay ? "SDL_FRAMEBUFFER_ACCELERATION=1" : "SDL_FRAMEBUFFER_ACCELERATION unset");
    std::vector<std::string> environment = reach;
    environment.push_back(sdlsWay ? "SDL_FRAMEBUFFER_ACCELERATION=1" : "SDL_FRAMEBUFFER_ACCELERATION");
    const fs::path folder = storage.folder() / (sdlsWay ? "game-routed" : "game-own");
    fs::create_directories(folder);
    GameProcess game(OZMIRA_GAME, folder, {"--window-hardware=false"}, environment);
    const std::optional<Picture> first = waitForOutput(game, e2e::sceneFillsTheOutput, 60s);  // generous for a loaded machine
    ASSERT_TRUE(first && e2e::sceneFillsTheOutput(*first)) << game.errors();
    EXPECT_EQ(runsTheRasterizer(game.pid()), sdlsWay);
    if (!sdlsWay) {
      // The character runs on: later frames, written into buffers the compositor gave back, show
      // the scene whole and not the first frame.
      std::this_thread::sleep_for(1500ms);
      const std::optional<Picture> later = weston->grab();
      ASSERT_TRUE(later);
      later->save((GameProcess::pictureFolder() / "wayland-software-later.png").string());
      EXPECT_TRUE(e2e::sceneFillsTheOutput(*later));
      EXPECT_NE(later->pixels, first->pixels);
    }
    EXPECT_EQ(game.quit(), 0) << game.errors();
    EXPECT_EQ(game.errors(), "");
  }
}

// The tests' own software window (below kiln, as the back end's tests open it) on the compositor:
// its frames go through buffers of its own as the game's do, and what it shows arrives.
TEST_F(WaylandSoftwareWindowEndToEndTest, ATestsOwnWindowShowsItsFramesTheGamesWay) {
  const support::ChangedEnvironment environment({"SDL_VIDEODRIVER=wayland", "WAYLAND_DISPLAY=wayland-0",
                                                 "XDG_RUNTIME_DIR=" + runtimeFolder.string(), "WAYLAND_SOCKET",
                                                 "SDL_FRAMEBUFFER_ACCELERATION"});
  backend::sdl::WindowRequest request;
  request.opengl = false;
  const std::unique_ptr<support::NativeTestWindow> shown = support::NativeTestWindow::open(request);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->window()._presentsOnItsOwn());
  std::optional<Picture> output;
  for (int look = 0; look < 100 && !(output && output->countBright(0, 0, output->width, output->height) > 10000); ++look) {
    shown->window().clear(0xFFFFFF);
    std::this_thread::sleep_for(50ms);
    output = weston->grab();
  }
  ASSERT_TRUE(output);
  EXPECT_GT(output->countBright(0, 0, output->width, output->height), 10000);
}

} // namespace
