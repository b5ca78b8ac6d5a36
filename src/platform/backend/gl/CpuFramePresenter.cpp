/*
 * Shows a CPU-drawn frame by uploading it to a texture and drawing that as one quad with
 * fixed-function OpenGL. The texture is made on the first draw and kept, so later draws and the
 * destructor need a context that holds it.
 */
#include "backend/gl/CpuFramePresenter.h"

#include <GL/gl.h>

#include "backend/gl/FramePlacement.h"

namespace backend::gl {

CpuFramePresenter::~CpuFramePresenter() {
  if (texture_) glDeleteTextures(1, &texture_);
}

void CpuFramePresenter::draw(const uint32_t* rgba, int32_t width, int32_t height, int32_t stridePixels,
                             int32_t drawableWidth, int32_t drawableHeight) {
  if (!rgba || width <= 0 || height <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // A frame 600 high in a drawable 720 high gets y 120, which puts it at the top.
  const FramePlacement frame = placeFrame(width, height, drawableHeight);
  glViewport(frame.x, frame.y, frame.width, frame.height);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Rows may be padded: the stride, not the width, tells GL where the next row starts.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, stridePixels);
  // The sizes start at 0, so the first frame also takes this branch and gets its storage.
  if (width != textureWidth_ || height != textureHeight_) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    textureWidth_ = width;
    textureHeight_ = height;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // The viewport is the frame: the quad covers it, texel rows running downwards.
  glBegin(GL_QUADS);
  // The first row uploaded has t = 0, so it goes to the top edge, y = 1.
  glTexCoord2f(0, 0);
  glVertex2f(-1, 1);
  glTexCoord2f(1, 0);
  glVertex2f(1, 1);
  glTexCoord2f(1, 1);
  glVertex2f(1, -1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, -1);
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

} // namespace backend::gl
