#pragma once
// Textures of bitmaps, one per bitmap, kept in the bitmap's renderer cache. A texture is
// uploaded from the bitmap's premultiplied copy when first drawn and again only when the bitmap's
// version has changed. A bitmap that is disposed or destroyed hands its texture name back; the
// store deletes it at the next collect(), when the context is current.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "backend/gl/GlFunctions.h"
#include "render/Texture.h"

namespace backend::gl {

struct ReleasedTextures {
  std::vector<GLuint> names;
};

class TextureStore {
public:
  // One bitmap's texture: its GL name, the version and size uploaded, the sampling set on it.
  struct Texture {
    GLuint name = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool smooth = false;
    bool repeat = false;
  };

  explicit TextureStore(const GlFunctions& gl);
  ~TextureStore();  // deletes every texture it made; the context must be current
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // Binds the bitmap's texture on unit 0, uploaded as its current version, sampled as asked.
  // Null for a disposed, empty or too large bitmap (nothing to draw).
  const Texture* bind(const render::Texture& bitmap, bool smooth, bool repeat);
  // Deletes the textures given back since the last call.
  void collect();
  // Forgets which texture is bound (someone else may have bound another).
  void forgetBinding() { bound_ = ~GLuint(0); }

  size_t liveCount() const { return live_.size(); }
  uint64_t uploadCount() const { return uploads_; }

private:
  void bindName(GLuint name);

  const GlFunctions& gl_;
  std::shared_ptr<ReleasedTextures> released_;
  std::unordered_set<GLuint> live_;
  uint64_t uploads_ = 0;
  GLuint bound_ = ~GLuint(0);
  GLint maxSide_ = 0;
  bool warnedTooLarge_ = false;
};

} // namespace backend::gl
