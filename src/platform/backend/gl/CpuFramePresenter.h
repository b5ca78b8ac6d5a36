#pragma once
// Frames drawn on the CPU, shown in an OpenGL window whose context cannot run the GL renderer:
// uploaded into one texture and drawn as one quad with OpenGL 1.1 alone, at the top left.
#include <cstdint>

namespace backend::gl {

class CpuFramePresenter {
public:
  CpuFramePresenter() = default;
  ~CpuFramePresenter();  // the context must be current
  CpuFramePresenter(const CpuFramePresenter&) = delete;
  CpuFramePresenter& operator=(const CpuFramePresenter&) = delete;

  // Draws opaque RGBA8 pixels (bytes R, G, B, A) into the current context's back buffer, the
  // rest of the drawable black; the caller swaps.
  void draw(const uint32_t* rgba, int32_t width, int32_t height, int32_t stridePixels, int32_t drawableWidth,
            int32_t drawableHeight);

private:
  unsigned int texture_ = 0;  // re-specified only when the frame size changes
  int32_t textureWidth_ = 0;
  int32_t textureHeight_ = 0;
};

} // namespace backend::gl
