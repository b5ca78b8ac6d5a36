#pragma once
// A hidden OpenGL window with a GL renderer, for tests. Opening it fails the test loudly when no
// context can be had (no display): these tests must never pass by skipping.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/gl/GlRenderer.h"
#include "platform/support/SurfaceBitmap.h"
#include "backend/sdl/SdlSystem.h"
#include "backend/sdl/SdlWindow.h"
#include "kiln/system/desktop/VideoHold.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Stage.h"

namespace gltest {

class GlTestContext {
public:
  // A window of width × height drawable pixels; null (and a test failure) when GL is not there.
  static std::unique_ptr<GlTestContext> open(int32_t width = 64, int32_t height = 64) {
    std::unique_ptr<GlTestContext> context(new GlTestContext());
    std::string reason;
    if (!kiln::system::desktop::holdVideo(&reason)) {
      ADD_FAILURE() << "no video for the OpenGL tests (run them under xvfb-run): " << reason;
      return nullptr;
    }
    context->videoHeld_ = true;
    backend::sdl::WindowRequest request;
    request.title = "gl test";
    request.width = width;
    request.height = height;
    request.hidden = true;
    request.resizable = false;
    context->window_ = backend::sdl::NativeWindow::create(request, &reason);
    if (!context->window_ || !context->window_->isOpenGL()) {
      ADD_FAILURE() << "no OpenGL window for the OpenGL tests: " << reason;
      return nullptr;
    }
    context->window_->makeCurrent();
    context->renderer_ = backend::gl::GlRenderer::create(&reason);
    if (!context->renderer_) {
      ADD_FAILURE() << "no GL renderer: " << reason;
      return nullptr;
    }
    int32_t drawableWidth = 0, drawableHeight = 0;
    context->window_->drawableSize(drawableWidth, drawableHeight);
    context->renderer_->setDrawableHeight(drawableHeight);
    return context;
  }

  ~GlTestContext() {
    if (window_) window_->makeCurrent();
    renderer_.reset();
    window_.reset();
    if (videoHeld_) backend::sdl::releaseVideo();
  }

  backend::gl::GlRenderer& renderer() { return *renderer_; }

  // The stage drawn by the GL renderer and read back.
  std::shared_ptr<lumo::display::BitmapData> render(lumo::display::Stage& stage) {
    stage._render(*renderer_);
    return support::bitmapOf(renderer_->readFrame());
  }

private:
  GlTestContext() = default;
  bool videoHeld_ = false;
  std::unique_ptr<backend::sdl::NativeWindow> window_;
  std::unique_ptr<backend::gl::GlRenderer> renderer_;
};

// The largest difference of one channel between two straight 0xAARRGGBB colours.
inline int channelDistance(uint32_t a, uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    d = d < 0 ? -d : d;
    largest = d > largest ? d : largest;
  }
  return largest;
}

} // namespace gltest
