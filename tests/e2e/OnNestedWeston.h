#pragma once
// What the Wayland cases share: a weston of the test's own nested in the test's X display, its
// runtime folder in a storage folder of the test's, and a look at its output until a check holds.
// A case skips with the reason where there is no X display to nest it in or weston cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "e2e/GameProcess.h"
#include "e2e/NestedWeston.h"
#include "platform/support/TemporaryStorage.h"

namespace e2e {

// A 960 x 540 window filling the compositor's output: the two speeds at the top.
bool sceneFillsTheOutput(const Picture& output);

class OnNestedWeston : public testing::Test {
protected:
  explicit OnNestedWeston(NestedWeston::Shell shell = NestedWeston::Shell::Kiosk) : shell_(shell) {}
  void SetUp() override;

  // Polls the compositor's output while the game runs until check accepts it; the last look either way.
  std::optional<Picture> waitForOutput(GameProcess& game, const std::function<bool(const Picture&)>& check,
                                       std::chrono::milliseconds timeout) const;

  // Input to what the output shows at a point of it, through the X server's test extension
  // (weston's x11 back end refuses sent events). The pointer first leaves weston's window: weston's
  // x11 back end follows a pointer that was inside its window before a client's surface came only
  // from the next time it enters.
  void pointAt(int32_t x, int32_t y) const;
  void clickAt(int32_t x, int32_t y) const;
  // The left button pressed at one point, moved in steps to another and released there.
  void dragFrom(int32_t x, int32_t y, int32_t toX, int32_t toY) const;
  // The key goes to weston's window, which an X client of an earlier test may have taken the X
  // server's focus from.
  void press(const std::string& key, int32_t x, int32_t y) const;
  // Gives weston's window the X server's focus, before the pointer moves: while the focus follows
  // the pointer (an X server's first state), the pointer leaving weston's window takes the
  // keyboard from its clients, and on a busy machine weston at times never hands it back.
  void focusTheOutput() const;

  test_support::TemporaryStorage storage;
  const std::filesystem::path runtimeFolder = storage.folder() / "runtime";
  std::optional<NestedWeston> weston;

private:
  NestedWeston::Shell shell_;
};

} // namespace e2e
