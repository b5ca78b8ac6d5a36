#pragma once
// A weston of the test's own, nested in an X display (its x11 back end, drawing with pixman) on a
// 960 x 540 output: with its kiosk shell, which shows one application at a time full screen, or
// its desktop shell (a panel at the top, windows where weston places them, title bars drawn by
// the clients); its socket is "wayland-0" in the 0700 runtime folder it is given. Input sent to
// its own X window reaches its clients. It ends with the object.
#include <filesystem>
#include <optional>
#include <string>

#include "e2e/X11Window.h"

namespace e2e {

class NestedWeston {
public:
  static constexpr int32_t kWidth = 960, kHeight = 540;
  enum class Shell { Kiosk, Desktop };

  // Starts it and waits until it takes clients and shows its output (with the desktop shell, its
  // panel too).
  NestedWeston(const std::string& xDisplay, const std::filesystem::path& runtimeFolder, Shell shell = Shell::Kiosk);
  ~NestedWeston();
  NestedWeston(const NestedWeston&) = delete;
  NestedWeston& operator=(const NestedWeston&) = delete;

  bool running() const { return output_.has_value(); }  // it started
  bool alive() { return running() && !ended(); }         // and has not ended since
  const std::string& failure() const { return failure_; }  // why it is not running
  std::filesystem::path socket() const { return folder_ / "wayland-0"; }
  // What the compositor shows, as its X window holds it.
  std::optional<Picture> grab() const;
  // Its X window, to send input to; 0 while it is not running.
  unsigned long outputWindow() const { return output_.value_or(0); }

private:
  bool ended();
  bool panelShows(unsigned long output) const;
  std::string lastLogLine() const;

  X11Window screen_;
  std::filesystem::path folder_;
  int pid_ = -1;
  std::optional<unsigned long> output_;  // its X window
  std::string failure_;
};

} // namespace e2e
