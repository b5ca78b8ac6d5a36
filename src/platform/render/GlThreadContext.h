#pragma once
// An OpenGL context that shares its objects (textures) with a window's own, for one thread other
// than the window's: that thread makes it current, works, and releases it before it goes.
namespace render {

class GlThreadContext {
public:
  virtual ~GlThreadContext() = default;
  virtual bool makeCurrent() = 0;  // on the thread that uses it; false when the driver refuses
  virtual void release() = 0;      // on that thread
};

} // namespace render
