#pragma once
// Makes empty textures on a thread of its own, in a context that shares objects with the
// renderer's: a driver that clears a new texture's memory (llvmpipe) takes longer to make a large
// one than a frame lasts, and the frames go on meanwhile. Each texture is finished (glFinish) in
// its context before it is handed over, so the renderer's context may bind it at once.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/gl/GlFunctions.h"
#include "render/GlThreadContext.h"

namespace backend::gl {

// A new texture, bound on unit 0, sampled nearest and clamped to its edges, with no storage yet.
GLuint newTexture(const GlFunctions& gl);

class TextureMaker {
public:
  struct Made {
    GLuint name = 0;  // 0: the thread could not make it (its context would not become current)
    int32_t width = 0, height = 0;
  };

  TextureMaker(const GlFunctions& gl, std::unique_ptr<render::GlThreadContext> context);
  ~TextureMaker();  // makes those asked for first; take() them before, or their names are lost
  TextureMaker(const TextureMaker&) = delete;
  TextureMaker& operator=(const TextureMaker&) = delete;

  // An RGBA8 texture of that size, sampled nearest and clamped, with no texels given.
  void make(int32_t width, int32_t height);
  // Those made since the last call; with `all`, waits until every one asked for is made.
  std::vector<Made> take(bool all);
  size_t pendingCount() const;  // asked for and not yet taken
  bool makes(int32_t width, int32_t height) const;  // one of that size is asked for or being made

private:
  void run();

  const GlFunctions& gl_;
  std::unique_ptr<render::GlThreadContext> context_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Made> asked_;  // by the caller, not yet begun
  Made making_;              // name 0 until it is made
  std::vector<Made> made_;   // done, not yet taken
  size_t pending_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

} // namespace backend::gl
