#include "backend/gl/TextureStore.h"

#include <string>

#include "runtime/Warning.h"

namespace backend::gl {

namespace {

// Lives in the bitmap; gives its name back to the store that made it, if that store still exists.
struct CachedTexture : render::Texture::RendererCache {
  std::weak_ptr<ReleasedTextures> owner;
  TextureStore::Texture texture;
  uint32_t version = 0;

  ~CachedTexture() override {
    if (auto released = owner.lock()) released->names.push_back(texture.name);
  }
};

} // namespace

TextureStore::TextureStore(const GlFunctions& gl) : gl_(gl), released_(std::make_shared<ReleasedTextures>()) {
  gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide_);
}

TextureStore::~TextureStore() {
  // Bitmaps that outlive the store keep a dead name; the owner check makes the next store replace it.
  for (GLuint name : live_) gl_.DeleteTextures(1, &name);
}

void TextureStore::bindName(GLuint name) {
  if (bound_ == name) return;
  bound_ = name;
  gl_.BindTexture(GL_TEXTURE_2D, name);
}

const TextureStore::Texture* TextureStore::bind(const render::Texture& bitmap, bool smooth, bool repeat) {
  if (bitmap.textureWidth() <= 0 || bitmap.textureHeight() <= 0) return nullptr;
  if (bitmap.textureWidth() > maxSide_ || bitmap.textureHeight() > maxSide_) {
    if (!warnedTooLarge_)
      runtime::warn("gl", "a " + std::to_string(bitmap.textureWidth()) + " x " + std::to_string(bitmap.textureHeight()) +
                              " bitmap is larger than the largest texture (" + std::to_string(maxSide_) +
                              "); it is not drawn");
    warnedTooLarge_ = true;
    return nullptr;
  }
  auto& slot = bitmap.rendererCache();
  auto* cached = dynamic_cast<CachedTexture*>(slot.get());
  if (cached && cached->owner.lock() != released_) cached = nullptr;
  bool upload = false;
  if (!cached) {
    auto made = std::make_unique<CachedTexture>();
    made->owner = released_;
    gl_.GenTextures(1, &made->texture.name);
    live_.insert(made->texture.name);
    bindName(made->texture.name);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    cached = made.get();
    slot = std::move(made);  // drops another renderer's entry, which gives its name back
    upload = true;
  } else {
    bindName(cached->texture.name);
    upload = cached->version != bitmap.textureVersion();
  }
  Texture& texture = cached->texture;
  if (upload) {
    const std::vector<uint32_t>& texels = bitmap.premultipliedTexels();
    if (texture.width == bitmap.textureWidth() && texture.height == bitmap.textureHeight()) {
      gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        texels.data());
    } else {
      texture.width = bitmap.textureWidth();
      texture.height = bitmap.textureHeight();
      gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
    }
    cached->version = bitmap.textureVersion();
    ++uploads_;
  }
  if (texture.smooth != smooth) {
    texture.smooth = smooth;
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  if (texture.repeat != repeat) {
    texture.repeat = repeat;
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  return &texture;
}

void TextureStore::collect() {
  if (released_->names.empty()) return;
  for (GLuint name : released_->names) {
    if (live_.erase(name) == 0) continue;
    if (bound_ == name) bound_ = ~GLuint(0);
    gl_.DeleteTextures(1, &name);
  }
  released_->names.clear();
}

} // namespace backend::gl
