#pragma once
// A weston of the test's own, nested in an X display (its x11 back end, drawing with pixman) and
// showing one application at a time full screen on a 960 x 540 output; its socket is "wayland-0"
// in the 0700 runtime folder it is given. It ends with the object.
#include <filesystem>
#include <optional>
#include <string>

#include "e2e/X11Window.h"

namespace e2e {

class NestedWeston {
public:
  static constexpr int32_t kWidth = 960, kHeight = 540;

  // Starts it and waits until it takes clients and shows its output.
  NestedWeston(const std::string& xDisplay, const std::filesystem::path& runtimeFolder);
  ~NestedWeston();
  NestedWeston(const NestedWeston&) = delete;
  NestedWeston& operator=(const NestedWeston&) = delete;

  bool running() const { return output_.has_value(); }
  const std::string& failure() const { return failure_; }  // why it is not running
  std::filesystem::path socket() const { return folder_ / "wayland-0"; }
  // What the compositor shows, as its X window holds it.
  std::optional<Picture> grab() const;

private:
  bool ended();
  std::string lastLogLine() const;

  X11Window screen_;
  std::filesystem::path folder_;
  int pid_ = -1;
  std::optional<unsigned long> output_;  // its X window
  std::string failure_;
};

} // namespace e2e
