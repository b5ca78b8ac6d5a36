#pragma once
// GNOME's mutter of the test's own, nested in an X display on a 960 x 540 output, as a Wayland
// compositor only (no Xwayland), with a session bus of its own (mutter will not start without
// one; the machine's is not touched): its socket is "wayland-0" in the 0700 runtime folder it is
// given, what it logs goes to "mutter.log" there. Input sent to its X window reaches its clients.
// It ends with the object.
#include <filesystem>
#include <optional>
#include <string>

#include "e2e/X11Window.h"

namespace e2e {

class NestedMutter {
public:
  static constexpr int32_t kWidth = 960, kHeight = 540;

  // Starts the bus and mutter, and waits until mutter takes clients and shows its output.
  NestedMutter(const std::string& xDisplay, const std::filesystem::path& runtimeFolder);
  ~NestedMutter();
  NestedMutter(const NestedMutter&) = delete;
  NestedMutter& operator=(const NestedMutter&) = delete;

  bool running() const { return output_.has_value(); }
  const std::string& failure() const { return failure_; }  // why it is not running
  std::filesystem::path socket() const { return folder_ / "wayland-0"; }
  std::optional<Picture> grab() const;
  unsigned long outputWindow() const { return output_.value_or(0); }
  std::string log() const;  // all mutter has written so far

private:
  bool ended();

  X11Window screen_;
  std::filesystem::path folder_;
  int bus_ = -1, pid_ = -1;
  std::optional<unsigned long> output_;  // its X window
  std::string failure_;
};

} // namespace e2e
