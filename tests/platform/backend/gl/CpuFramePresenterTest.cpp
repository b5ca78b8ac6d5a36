#include "backend/gl/CpuFramePresenter.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "platform/support/NativeTestWindow.h"

namespace {

// Opaque RGBA8 texels (bytes R, G, B, A in memory), a different one at every position and frame.
std::vector<uint32_t> frameOf(int32_t width, int32_t height, uint32_t seed) {
  std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      texels[static_cast<size_t>(y) * width + x] = 0xFF000000u | (seed & 0xFF) << 16 | uint32_t(y) << 8 | uint32_t(x);
  return texels;
}

// The drawable as drawn, top row first.
std::vector<uint32_t> drawn(int32_t width, int32_t height) {
  std::vector<uint32_t> rows(static_cast<size_t>(width) * height);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  std::vector<uint32_t> topDown(rows.size());
  for (int32_t y = 0; y < height; ++y)
    std::copy_n(rows.data() + static_cast<size_t>(height - 1 - y) * width, width,
                topDown.data() + static_cast<size_t>(y) * width);
  return topDown;
}

// Frames of other sizes than the drawable's, the same size twice (the texture is then only
// refilled) and one larger than the drawable: each shows pixel for pixel at the top left, the
// rest of the drawable black.
TEST(CpuFramePresenter, AFrameShowsPixelForPixelAtTheTopLeftOfTheDrawable) {
  backend::sdl::WindowRequest request;  // an OpenGL window and no GL renderer, as where the presenter serves
  request.width = 64;
  request.height = 48;
  request.hidden = true;
  request.resizable = false;
  auto window = support::NativeTestWindow::open(request);
  ASSERT_TRUE(window && window->window().isOpenGL());
  window->window().makeCurrent();
  const struct {
    int32_t width, height;
  } frames[] = {{20, 10}, {20, 10}, {64, 48}, {80, 60}, {1, 1}};
  backend::gl::CpuFramePresenter presenter;
  uint32_t seed = 1;
  for (const auto& frame : frames) {
    const std::vector<uint32_t> texels = frameOf(frame.width, frame.height, seed++);
    presenter.draw(texels.data(), frame.width, frame.height, frame.width, 64, 48);
    const std::vector<uint32_t> shown = drawn(64, 48);
    int32_t wrong = 0;
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x) {
        const bool inside = x < frame.width && y < frame.height;
        const uint32_t expected = inside ? texels[static_cast<size_t>(y) * frame.width + x] : 0xFF000000u;
        if (shown[static_cast<size_t>(y) * 64 + x] != expected) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << frame.width << " x " << frame.height;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
