#pragma once
// sway of the test's own on wlroots' headless back end (a 1280 x 800 output, no input devices,
// no Xwayland), its socket "wayland-1" in the runtime folder it is given, what it logs in
// "sway.log" there. sway refuses to run as root: there it runs as nobody, the folder handed over
// to that user (and the folder above it opened for passing through). Its tree is read through swaymsg. It ends with the object.
#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

// A window as sway's tree has it.
struct SwayWindow {
  bool floating = false;
  std::string border;  // "normal", "pixel", "csd" (the client draws its own) or "none"
  int32_t width = 0, height = 0;  // its place, sway's frame included
};

class NestedSway {
public:
  static constexpr int32_t kWidth = 1280, kHeight = 800;

  enum class Windows { Tiled, Floating };
  // Starts sway and waits until it takes clients and answers swaymsg. It tiles windows as sway
  // does by default (dialogs float), or floats every one.
  explicit NestedSway(const std::filesystem::path& runtimeFolder, Windows windows = Windows::Tiled);
  ~NestedSway();
  NestedSway(const NestedSway&) = delete;
  NestedSway& operator=(const NestedSway&) = delete;

  bool running() const { return running_; }
  const std::string& failure() const { return failure_; }  // why it is not running
  const char* socketName() const { return "wayland-1"; }
  // The window titled `title` in sway's tree, if it has one.
  std::optional<SwayWindow> window(const std::string& title) const;

private:
  std::optional<std::string> tree() const;
  bool ended();

  std::filesystem::path folder_;
  int pid_ = -1;
  bool running_ = false;
  std::string failure_;
};

} // namespace e2e
