#pragma once
// A second OpenGL context of a window, sharing the objects of the window's context, made current
// on another thread with the same window (that thread never draws into it).
#include <memory>
#include <string>

#include "render/GlThreadContext.h"

struct SDL_Window;

namespace backend::sdl {

class SharedContext : public render::GlThreadContext {
public:
  // With the window's context current on the calling thread, which it stays; null and why when
  // the driver makes none.
  static std::unique_ptr<SharedContext> create(SDL_Window* window, void* windowContext, std::string* reason);
  ~SharedContext() override;  // released by its thread before
  SharedContext(const SharedContext&) = delete;
  SharedContext& operator=(const SharedContext&) = delete;

  bool makeCurrent() override;
  void release() override;

private:
  SharedContext(SDL_Window* window, void* context) : window_(window), context_(context) {}
  SDL_Window* window_;
  void* context_;
};

} // namespace backend::sdl
