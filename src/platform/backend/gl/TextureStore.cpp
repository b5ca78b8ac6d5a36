#include "backend/gl/TextureStore.h"

#include <cstdio>

#include "lumo/display/BitmapData.h"

namespace backend::gl {

namespace {

// Lives in the bitmap; gives its name back to the store that made it, if that store still exists.
struct CachedTexture : lumo::display::BitmapData::RendererCache {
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

const TextureStore::Texture* TextureStore::bind(const lumo::display::BitmapData& bitmap, bool smooth, bool repeat) {
  if (bitmap.__isDisposed() || bitmap.get_width() <= 0 || bitmap.get_height() <= 0) return nullptr;
  if (bitmap.get_width() > maxSide_ || bitmap.get_height() > maxSide_) {
    if (!warnedTooLarge_)
      std::fprintf(stderr, "gl: a %d x %d bitmap is larger than the largest texture (%d); it is not drawn\n",
                   bitmap.get_width(), bitmap.get_height(), maxSide_);
    warnedTooLarge_ = true;
    return nullptr;
  }
  auto& slot = bitmap.__rendererCache();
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
    upload = cached->version != bitmap.__version();
  }
  Texture& texture = cached->texture;
  if (upload) {
    const std::vector<uint32_t>& texels = bitmap.__premultiplied();
    if (texture.width == bitmap.get_width() && texture.height == bitmap.get_height()) {
      gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        texels.data());
    } else {
      texture.width = bitmap.get_width();
      texture.height = bitmap.get_height();
      gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
    }
    cached->version = bitmap.__version();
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
