#include "e2e/OnNestedWeston.h"

#include <cstdlib>
#include <thread>

namespace e2e {

bool sceneFillsTheOutput(const Picture& output) {
  return output.width >= 960 && output.height >= 540 && output.countBright(10, 10, 240, 25) > 150 &&
         output.countBright(740, 10, 210, 25) > 150;
}

void OnNestedWeston::SetUp() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display to nest the compositor in";
  std::filesystem::create_directories(runtimeFolder);
  std::filesystem::permissions(runtimeFolder, std::filesystem::perms::owner_all);
  weston.emplace(display, runtimeFolder, shell_);
  if (!weston->running()) GTEST_SKIP() << "no Wayland compositor: " << weston->failure();
}

std::optional<Picture> OnNestedWeston::waitForOutput(GameProcess& game,
                                                     const std::function<bool(const Picture&)>& check,
                                                     std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::optional<Picture> last;
  while (std::chrono::steady_clock::now() < end && game.running()) {
    last = weston->grab();
    if (last && check(*last)) return last;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return last;
}

} // namespace e2e
