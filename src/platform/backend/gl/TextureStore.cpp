/*
 * Keeps GL textures and atlas slots for bitmaps and uploads texels when a bitmap's version has
 * moved on. place() tries the atlas for unsmoothed draws and falls back to a texture of the
 * bitmap's own, which bind() always uses; both find their state in the entry kept in the bitmap's
 * renderer cache. An entry that dies only queues its name and slot in a shared list, and collect()
 * does the GL deletion later. The methods share a record of the bound texture, so forgetBinding()
 * must follow a binding made elsewhere.
 */
#include "backend/gl/TextureStore.h"

#include <string>
#include <utility>

#include "runtime/FreedHeap.h"
#include "runtime/Warning.h"

namespace backend::gl {

namespace {

// Every premultiplied texel opaque or transparent black.
bool cutout(const std::vector<uint32_t>& texels) {
  // Alpha is the top byte: 0xFF112233 and 0 both pass, while 0x80000000 fails because it would
  // darken the pixel under it rather than replace or leave it.
  for (uint32_t texel : texels)
    if (texel >> 24 != 255 && texel != 0) return false;
  return true;
}

} // namespace

// Lives in the bitmap; gives its texture and slot back to the store that made them, if that store
// still exists.
struct TextureStore::Cached : render::Texture::RendererCache {
  std::weak_ptr<ReleasedTextures> owner;
  TextureStore::Texture texture;  // its own texture; name 0 until one is needed
  uint32_t version = 0;           // of the texels in its own texture
  GLuint page = 0;                // the atlas page of its slot; 0 for none
  AtlasPacker::Slot slot;         // with the border
  uint32_t slotVersion = 0;
  int slotUploads = 0;
  bool keepsChanging = false;     // left the atlas for good
  bool textureCutout = false;     // of the texels in its own texture
  render::TexelCover textureCover;  // of the texels in its own texture
  bool slotCutout = false;        // of the texels in its slot
  render::TexelCover slotCover;   // of the texels in its slot, in the bitmap's own coordinates
  std::optional<uint32_t> slotTexel;  // the one texel of a 1 × 1 bitmap in its slot

  // Makes no GL call, since a bitmap may die while the context is not current. A 100 × 50 texture
  // adds 20000 to the byte count; a slot adds none, as its page stays.
  ~Cached() override {
    auto released = owner.lock();
    if (!released) return;
    if (texture.name) {
      released->names.push_back(texture.name);
      released->bytes += int64_t(texture.width) * texture.height * 4;
    }
    if (page) released->slots.push_back({page, slot});
  }
};

TextureStore::TextureStore(const GlFunctions& gl) : gl_(gl), released_(std::make_shared<ReleasedTextures>()) {
  gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide_);
}

TextureStore::~TextureStore() {
  // Bitmaps that outlive the store keep dead names; the owner check makes the next store replace them.
  for (GLuint name : live_) gl_.DeleteTextures(1, &name);
}

// Skips the GL call when the name is already bound, so bound_ must match the real binding. The
// value ~0 stands for unknown and forces the next bind.
void TextureStore::bindName(GLuint name) {
  if (bound_ == name) return;
  bound_ = name;
  gl_.BindTexture(GL_TEXTURE_2D, name);
}

// The parameters set here match the defaults of Texture (not smooth, not repeating), which lets
// setSampling() skip what has not changed. The nearest filter also matters in itself: GL's default
// minifying filter needs mipmaps, and none are made.
GLuint TextureStore::makeTexture() {
  GLuint name = 0;
  gl_.GenTextures(1, &name);
  live_.insert(name);
  bindName(name);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

void TextureStore::reserve(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || width > maxSide_ || height > maxSide_) return;
  Texture texture;
  texture.name = makeTexture();
  texture.width = width;
  texture.height = height;
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  reserved_.push_back(texture);
}

// Only an exact size matches. The result carries its width and height, so ownTexture() sees
// storage that already fits and writes into it instead of allocating again. The name stays in
// live_, because only its holder changes.
TextureStore::Texture TextureStore::takeReserved(int32_t width, int32_t height) {
  for (auto at = reserved_.begin(); at != reserved_.end(); ++at) {
    if (at->width != width || at->height != height) continue;
    Texture texture = *at;
    reserved_.erase(at);
    bindName(texture.name);
    return texture;
  }
  return Texture{};
}

void TextureStore::dropReserved() {
  for (const Texture& texture : reserved_) {
    live_.erase(texture.name);
    // GL may hand a deleted name out again; with the old value kept, bindName() would take the new
    // texture for bound and skip the call.
    if (bound_ == texture.name) bound_ = ~GLuint(0);
    gl_.DeleteTextures(1, &texture.name);
  }
  reserved_.clear();
}

void TextureStore::upload(const render::Texture& bitmap) {
  if (drawable(bitmap)) ownTexture(bitmap, cacheOf(bitmap));
}

// Changes whichever texture is bound on the active unit, so the caller must have bound this one
// first.
void TextureStore::setSampling(Texture& texture, bool smooth, bool repeat) {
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
}

bool TextureStore::drawable(const render::Texture& bitmap) {
  if (bitmap.textureWidth() <= 0 || bitmap.textureHeight() <= 0) return false;
  if (bitmap.textureWidth() > maxSide_ || bitmap.textureHeight() > maxSide_) {
    if (!warnedTooLarge_)
      runtime::warn(runtime::WarningArea::Gl, "a " + std::to_string(bitmap.textureWidth()) + " x " + std::to_string(bitmap.textureHeight()) +
                              " bitmap is larger than the largest texture (" + std::to_string(maxSide_) +
                              "); it is not drawn");
    warnedTooLarge_ = true;
    return false;
  }
  return true;
}

// An entry counts as ours only if it has our type and its owner is this store's list; one left by
// an earlier store has an expired owner and is replaced, so its dead name is never used.
TextureStore::Cached& TextureStore::cacheOf(const render::Texture& bitmap) {
  auto& slot = bitmap.rendererCache();
  auto* cached = dynamic_cast<Cached*>(slot.get());
  if (cached && cached->owner.lock() == released_) return *cached;
  auto made = std::make_unique<Cached>();
  made->owner = released_;
  cached = made.get();
  slot = std::move(made);  // drops another renderer's entry, which gives its texture back
  return *cached;
}

// Leaves the texture bound on every path, which bind() relies on when it sets the sampling next. A
// name that is new here is uploaded without looking at the version, since its storage holds no
// texels of this bitmap yet.
const TextureStore::Texture* TextureStore::ownTexture(const render::Texture& bitmap, Cached& cached) {
  Texture& texture = cached.texture;
  bool upload = true;
  if (!texture.name) {
    texture = takeReserved(bitmap.textureWidth(), bitmap.textureHeight());
    if (!texture.name) texture.name = makeTexture();
  } else {
    bindName(texture.name);
    upload = cached.version != bitmap.textureVersion();
  }
  if (upload) {
    const std::vector<uint32_t>& texels = bitmap.premultipliedTexels();
    // A texture fresh from makeTexture() is 0 × 0, so its first upload allocates storage. A bitmap
    // that has changed size gets new storage under the same name.
    if (texture.width == bitmap.textureWidth() && texture.height == bitmap.textureHeight()) {
      gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        texels.data());
    } else {
      texture.width = bitmap.textureWidth();
      texture.height = bitmap.textureHeight();
      gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
    }
    cached.version = bitmap.textureVersion();
    cached.textureCutout = cutout(texels);
    // The cut-out flag and the cover must be taken before the texels are released below, as texels
    // is only a reference to the bitmap's copy.
    cached.textureCover = render::TexelCover(texels.data(), texture.width, texture.height);
    ++uploads_;
    bitmap.releasePremultipliedTexels();  // the texture holds them now
  }
  return &texture;
}

const TextureStore::Texture* TextureStore::bind(const render::Texture& bitmap, bool smooth, bool repeat) {
  if (!drawable(bitmap)) return nullptr;
  Cached& cached = cacheOf(bitmap);
  const Texture* texture = ownTexture(bitmap, cached);
  setSampling(cached.texture, smooth, repeat);
  return texture;
}

TextureStore::Page* TextureStore::pageOf(GLuint name) {
  for (auto& page : pages_)
    if (page->texture.name == name) return page.get();
  return nullptr;
}

void TextureStore::uploadSlot(const render::Texture& bitmap, const Page& page, Cached& cached) {
  // The texels inside a border that repeats the edge rows and columns.
  const AtlasPacker::Slot& slot = cached.slot;
  const int32_t width = bitmap.textureWidth(), height = bitmap.textureHeight();
  const std::vector<uint32_t>& texels = bitmap.premultipliedTexels();
  cached.slotCutout = cutout(texels);
  cached.slotCover = render::TexelCover(texels.data(), width, height);
  cached.slotTexel = width == 1 && height == 1 ? std::optional<uint32_t>(texels[0]) : std::nullopt;
  bordered_.resize(static_cast<size_t>(slot.width) * static_cast<size_t>(slot.height));
  for (int32_t y = 0; y < slot.height; ++y) {
    // Slot rows map to bitmap rows shifted by one and held at the ends: for a bitmap 2 high the
    // slot is 4 high, and its rows 0, 1, 2, 3 read bitmap rows 0, 0, 1, 1.
    int32_t from = y == 0 ? 0 : y > height ? height - 1 : y - 1;
    const uint32_t* in = texels.data() + static_cast<size_t>(from) * static_cast<size_t>(width);
    uint32_t* out = bordered_.data() + static_cast<size_t>(y) * static_cast<size_t>(slot.width);
    out[0] = in[0];
    std::copy(in, in + width, out + 1);
    out[width + 1] = in[width - 1];
  }
  bindName(page.texture.name);
  gl_.TexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, slot.width, slot.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    bordered_.data());
  ++uploads_;
}

// Returns true when the bitmap's current texels are in a slot, and false when it must use its own
// texture. A slot of the wrong size is freed first, and the bitmap then competes for a new one
// like a newcomer.
bool TextureStore::toAtlas(const render::Texture& bitmap, Cached& cached) {
  const int32_t width = bitmap.textureWidth() + 2, height = bitmap.textureHeight() + 2;
  if (cached.page && (cached.slot.width != width || cached.slot.height != height)) {  // a new size
    if (Page* page = pageOf(cached.page)) page->packer.release(cached.slot);
    cached.page = 0;
  }
  if (cached.page) {
    if (cached.slotVersion == bitmap.textureVersion()) return true;
    // The first upload into a slot does not count: changes one to seven are uploaded again in
    // place, and the eighth frees the slot and sets keepsChanging, so the bitmap is not packed
    // again.
    if (++cached.slotUploads < kUploadsBeforeLeaving) {
      uploadSlot(bitmap, *pageOf(cached.page), cached);
      cached.slotVersion = bitmap.textureVersion();
      return true;
    }
    pageOf(cached.page)->packer.release(cached.slot);
    cached.page = 0;
    cached.keepsChanging = true;
    return false;
  }
  if (cached.keepsChanging || bitmap.textureWidth() > kLargestPacked || bitmap.textureHeight() > kLargestPacked ||
      kPageSide > maxSide_)
    return false;
  Page* home = nullptr;
  std::optional<AtlasPacker::Slot> slot;
  for (auto& page : pages_) {
    if ((slot = page->packer.allocate(width, height))) {
      home = page.get();
      break;
    }
  }
  if (!home) {
    auto page = std::make_unique<Page>();
    page->texture.name = makeTexture();
    page->texture.width = page->texture.height = kPageSide;
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSide, kPageSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // A new page has room for whatever gets this far: the largest slot is 64 + 2 = 66 on a side,
    // against 256. That is why the slot is dereferenced below without a check.
    slot = page->packer.allocate(width, height);
    home = page.get();
    // Pages are held by pointer so that growing the vector does not move them; placements point at
    // the texture inside.
    pages_.push_back(std::move(page));
  }
  cached.page = home->texture.name;
  cached.slot = *slot;
  cached.slotUploads = 0;
  uploadSlot(bitmap, *home, cached);
  cached.slotVersion = bitmap.textureVersion();
  return true;
}

std::optional<TextureStore::Placement> TextureStore::place(const render::Texture& bitmap, bool smooth) {
  if (!drawable(bitmap)) return std::nullopt;
  Cached& cached = cacheOf(bitmap);
  // The added 1 steps over the border: a slot at (66, 0) has the bitmap's first texel at (67, 1).
  if (!smooth && toAtlas(bitmap, cached))
    return Placement{&pageOf(cached.page)->texture, cached.slot.x + 1, cached.slot.y + 1, cached.slotCutout,
                     &cached.slotCover, cached.slotTexel};
  const Texture* texture = ownTexture(bitmap, cached);
  return Placement{texture, 0, 0, cached.textureCutout, &cached.textureCover, std::nullopt};
}

// Repeats the decisions of place() and toAtlas() without changing anything, so a change to either
// must be made here too. A bitmap that could be packed but has no slot yet gives false even if its
// own texture is current, because place() would upload it into a slot.
bool TextureStore::placedAsIs(const render::Texture& bitmap, bool smooth) const {
  auto* cached = dynamic_cast<Cached*>(bitmap.rendererCache().get());
  if (!cached || cached->owner.lock() != released_) return false;
  if (smooth) return cached->texture.name && cached->version == bitmap.textureVersion();
  if (cached->page)
    return cached->slotVersion == bitmap.textureVersion() && cached->slot.width == bitmap.textureWidth() + 2 &&
           cached->slot.height == bitmap.textureHeight() + 2;
  bool packable = !cached->keepsChanging && bitmap.textureWidth() <= kLargestPacked &&
                  bitmap.textureHeight() <= kLargestPacked && kPageSide <= maxSide_;
  return !packable && cached->texture.name && cached->version == bitmap.textureVersion();
}

void TextureStore::bindPlaced(const Texture& texture, bool smooth) {
  bindName(texture.name);
  // Placements point into textures this store owns, so the sampling state can be kept here.
  setSampling(const_cast<Texture&>(texture), smooth, false);
}

void TextureStore::collect() {
  if (released_->names.empty() && released_->slots.empty()) return;
  // Slots go back first, so that pages they leave empty are found by the next loop, which adds
  // those pages' names to the list deleted last.
  for (const ReleasedTextures::Slot& freed : released_->slots)
    if (Page* page = pageOf(freed.page)) page->packer.release(freed.slot);
  released_->slots.clear();
  // Runs backwards, so erasing a page does not shift those still to be visited.
  for (size_t i = pages_.size(); i-- > 0;) {
    if (!pages_[i]->packer.empty()) continue;
    released_->names.push_back(pages_[i]->texture.name);
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (GLuint name : released_->names) {
    // A name this store no longer holds is skipped, so nothing is deleted twice.
    if (live_.erase(name) == 0) continue;
    if (bound_ == name) bound_ = ~GLuint(0);
    gl_.DeleteTextures(1, &name);
  }
  released_->names.clear();
  goneBytes_ += std::exchange(released_->bytes, 0);
  // The limit is 4194304 bytes, which a single 1024 × 1024 texture reaches exactly; smaller ones
  // add up across calls.
  if (goneBytes_ >= kGiveBackAfter) {
    goneBytes_ = 0;
    ++heapGivenBack_;
    runtime::giveBackFreedHeap();
  }
}

} // namespace backend::gl
