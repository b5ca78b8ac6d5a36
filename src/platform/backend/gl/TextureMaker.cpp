/*
 * Runs a worker thread that takes sizes from a queue, makes a texture for each in its own GL
 * context and hands the names back. make() queues a request and take() collects results; one mutex
 * guards the queues and the count, and one condition variable signals in both directions. The GL
 * work runs with the mutex released, so callers can go on queueing and asking meanwhile.
 */
#include "backend/gl/TextureMaker.h"

namespace backend::gl {

GLuint newTexture(const GlFunctions& gl) {
  GLuint name = 0;
  gl.GenTextures(1, &name);
  gl.BindTexture(GL_TEXTURE_2D, name);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

// The thread member is declared last, so the mutex, queues and flags it uses exist before run()
// starts.
TextureMaker::TextureMaker(const GlFunctions& gl, std::unique_ptr<render::GlThreadContext> context)
    : gl_(gl), context_(std::move(context)), thread_([this] { run(); }) {}

TextureMaker::~TextureMaker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void TextureMaker::make(int32_t width, int32_t height) {
  {
    std::lock_guard lock(mutex_);
    asked_.push_back({0, width, height});
    ++pending_;
  }
  changed_.notify_all();
}

std::vector<TextureMaker::Made> TextureMaker::take(bool all) {
  std::unique_lock lock(mutex_);
  if (all) changed_.wait(lock, [this] { return made_.size() == pending_; });
  pending_ -= made_.size();
  return std::move(made_);
}

size_t TextureMaker::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

bool TextureMaker::makes(int32_t width, int32_t height) const {
  std::lock_guard lock(mutex_);
  if (making_.width == width && making_.height == height) return true;
  for (const Made& asked : asked_)
    if (asked.width == width && asked.height == height) return true;
  return false;
}

void TextureMaker::run() {
  const bool current = context_->makeCurrent();
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !asked_.empty(); });
    if (asked_.empty()) break;
    making_ = asked_.front();
    asked_.erase(asked_.begin());
    Made texture = making_;
    lock.unlock();
    // Without a current context the request still passes through with name 0, so a take(true)
    // waiting for the counts to match does not hang.
    if (current) {
      texture.name = newTexture(gl_);
      gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
      gl_.BindTexture(GL_TEXTURE_2D, 0);
      gl_.Finish();
    }
    lock.lock();
    made_.push_back(texture);
    making_ = Made{};
    changed_.notify_all();
  }
  lock.unlock();
  if (current) context_->release();
}

} // namespace backend::gl
