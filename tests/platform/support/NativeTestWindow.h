#pragma once
// A native SDL window on the test display, with SDL's video held as the game holds it while it is
// open. Opening it fails the test loudly when no window can be had (no display).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/sdl/SdlSystem.h"
#include "backend/sdl/SdlWindow.h"
#include "kiln/system/desktop/VideoHold.h"

namespace support {

class NativeTestWindow {
public:
  static std::unique_ptr<NativeTestWindow> open(const backend::sdl::WindowRequest& request) {
    std::unique_ptr<NativeTestWindow> out(new NativeTestWindow());
    std::string reason;
    out->videoHeld_ = kiln::system::desktop::holdVideo(&reason);
    if (out->videoHeld_) out->window_ = backend::sdl::NativeWindow::create(request, &reason);
    if (!out->window_) {
      ADD_FAILURE() << "no window for the test (run it under xvfb-run): " << reason;
      return nullptr;
    }
    return out;
  }
  ~NativeTestWindow() {
    window_.reset();
    if (videoHeld_) backend::sdl::releaseVideo();
  }
  NativeTestWindow(const NativeTestWindow&) = delete;
  NativeTestWindow& operator=(const NativeTestWindow&) = delete;

  backend::sdl::NativeWindow& window() { return *window_; }

private:
  NativeTestWindow() = default;
  bool videoHeld_ = false;
  std::unique_ptr<backend::sdl::NativeWindow> window_;
};

} // namespace support
