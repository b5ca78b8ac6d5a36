/*
 * Sets up a nested weston for each test, then drives it with xdotool and watches its output by
 * polling. SetUp must have succeeded before the helpers are used, as they dereference weston
 * unchecked; a skip there keeps the test body from running. The input helpers build on pointAt,
 * which places the pointer before a button or key is sent.
 */
#include "e2e/OnNestedWeston.h"

#include <cstdlib>
#include <thread>

namespace e2e {

bool sceneFillsTheOutput(const Picture& output) {
  // The size check comes first: the right-hand region reaches x 949.
  return output.width >= 960 && output.height >= 540 && output.countBright(10, 10, 240, 25) > 150 &&
         output.countBright(740, 10, 210, 25) > 150;
}

void OnNestedWeston::SetUp() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display to nest the compositor in";
  std::filesystem::create_directories(runtimeFolder);
  // Replaces the folder's mode with 0700, whatever the umask left.
  std::filesystem::permissions(runtimeFolder, std::filesystem::perms::owner_all);
  weston.emplace(display, runtimeFolder, shell_);
  if (!weston->running()) GTEST_SKIP() << "no Wayland compositor: " << weston->failure();
  focusTheOutput();
}

void OnNestedWeston::focusTheOutput() const {
  runToEnd({"xdotool", "windowfocus", "--sync", std::to_string(weston->outputWindow())});
}

std::optional<Picture> OnNestedWeston::waitForOutput(GameProcess& game,
                                                     const std::function<bool(const Picture&)>& check,
                                                     std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::optional<Picture> last;
  while (std::chrono::steady_clock::now() < end && game.running()) {
    last = weston->grab();
    // A picture returned here passed the check, but the one after the loop may not have, so
    // callers must check again; it is empty if no grab succeeded.
    if (last && check(*last)) return last;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return last;
}

void OnNestedWeston::pointAt(int32_t x, int32_t y) const {
  const std::string output = std::to_string(weston->outputWindow());
  // At 980, 560 the pointer is 20 pixels beyond the output's corner, so the next move enters the
  // window anew.
  runToEnd({"xdotool", "mousemove", "--sync", "--window", output, std::to_string(NestedWeston::kWidth + 20),
            std::to_string(NestedWeston::kHeight + 20)});
  runToEnd({"xdotool", "mousemove", "--sync", "--window", output, std::to_string(x), std::to_string(y)});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void OnNestedWeston::clickAt(int32_t x, int32_t y) const {
  pointAt(x, y);
  runToEnd({"xdotool", "click", "1"});
}

void OnNestedWeston::dragFrom(int32_t x, int32_t y, int32_t toX, int32_t toY) const {
  pointAt(x, y);
  runToEnd({"xdotool", "mousedown", "1"});
  constexpr int kSteps = 4;
  for (int step = 1; step <= kSteps; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Multiplying before dividing makes the last step land exactly on the target: from 10 to 20
    // the stops are 12, 15, 17 and 20.
    runToEnd({"xdotool", "mousemove", "--sync", "--window", std::to_string(weston->outputWindow()),
              std::to_string(x + (toX - x) * step / kSteps), std::to_string(y + (toY - y) * step / kSteps)});
  }
  runToEnd({"xdotool", "mouseup", "1"});
}

void OnNestedWeston::press(const std::string& key, int32_t x, int32_t y) const {
  focusTheOutput();
  pointAt(x, y);
  runToEnd({"xdotool", "key", key});
}

} // namespace e2e
