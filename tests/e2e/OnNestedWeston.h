#pragma once
// What the Wayland cases share: a weston of the test's own nested in the test's X display, its
// runtime folder in a storage folder of the test's, and a look at its output until a check holds.
// A case skips with the reason where there is no X display to nest it in or weston cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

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

  test_support::TemporaryStorage storage;
  const std::filesystem::path runtimeFolder = storage.folder() / "runtime";
  std::optional<NestedWeston> weston;

private:
  NestedWeston::Shell shell_;
};

} // namespace e2e
