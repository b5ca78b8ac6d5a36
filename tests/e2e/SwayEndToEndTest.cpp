// The fatal error's box on sway, a tiling compositor (headless, of the test's own): it floats at
// its own size, as a dialog does, rather than being tiled over the screen, and sway, asked for
// client-side decoration, draws no title bar over the box's own. A floating window, which sway
// leaves its size when it is maximized, shows as soon as a plain one. Skips, saying why, where sway is
// not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "e2e/FirstBuffer.h"
#include "e2e/GameProcess.h"
#include "e2e/NestedSway.h"
#include "platform/support/TemporaryStorage.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(SwayEndToEndTest, TheErrorBoxFloatsAtItsOwnSizeUnderItsOwnTitleBarOnly) {
  test_support::TemporaryStorage storage;
  const fs::path runtime = storage.folder() / "runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  e2e::NestedSway sway(runtime);
  if (!sway.running()) GTEST_SKIP() << "no sway: " << sway.failure();

  const fs::path program = e2e::copyOfTheGame(storage.folder() / "game");
  fs::remove(program.parent_path() / "assets/images/block.png");
  e2e::GameProcess game(program, storage.folder(), {},
                        {"DISPLAY", "SDL_VIDEODRIVER", "SDL_FRAMEBUFFER_ACCELERATION",
                         "WAYLAND_DISPLAY=" + std::string(sway.socketName()), "XDG_RUNTIME_DIR=" + runtime.string()});
  // sway floats a window or tiles it as it maps; its decoration's answer follows.
  std::optional<e2e::SwayWindow> box;
  for (const auto end = std::chrono::steady_clock::now() + 60s;  // generous for a loaded machine
       game.running() && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(50ms))
    if ((box = sway.window("Error")) && box->floating && box->border == "csd") break;
  ASSERT_TRUE(box) << "no box in sway's tree\n" << game.errors();
  EXPECT_TRUE(box->floating) << "tiled at " << box->width << " x " << box->height;
  EXPECT_EQ(box->border, "csd") << "sway's title bar over the box's own";
  EXPECT_LT(box->width, e2e::NestedSway::kWidth);
  EXPECT_LT(box->height, e2e::NestedSway::kHeight - 100);
  EXPECT_EQ(game.quit(), 255) << game.errors();
}

// sway leaves a floating window its size when it is maximized: the first frame still comes as
// soon as a plain start's, in either window kind.
TEST(SwayEndToEndTest, AFloatingMaximizedStartShowsAsSoonAsAPlainOne) {
  test_support::TemporaryStorage storage;
  const fs::path runtime = storage.folder() / "runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  e2e::NestedSway sway(runtime, e2e::NestedSway::Windows::Floating);
  if (!sway.running()) GTEST_SKIP() << "no sway: " << sway.failure();
  e2e::expectAMaximizedStartToShowAsSoonAsAPlainOne(
      storage.folder(), {"--window-width=640", "--window-height=360"},
      {"DISPLAY", "SDL_VIDEODRIVER", "SDL_FRAMEBUFFER_ACCELERATION", "WAYLAND_DISPLAY=" + std::string(sway.socketName()),
       "XDG_RUNTIME_DIR=" + runtime.string()});
}

} // namespace
