#pragma once
// Textures of bitmaps, kept in the bitmap's renderer cache. Bitmaps drawn as quads that fit
// (up to 64 × 64) share atlas pages of 256 × 256, each bitmap in its own slot
// with a one-texel border that repeats its edge texels, so bilinear sampling at its edge reads
// what clamp-to-edge would and never a neighbour. Other bitmaps, and bitmaps drawn with repeat
// (fills), have a texture of their own. Texels are uploaded from the bitmap's premultiplied copy
// when first drawn and again, only their slot, when the bitmap's version has changed; a bitmap
// that keeps changing leaves the atlas for a texture of its own (an upload into a page already
// drawn from in the frame would make the driver finish that part of the frame first). A bitmap
// that is disposed or destroyed hands its texture and slot back; the store deletes or frees them
// at the next collect(), when the context is current, and deletes pages that fall empty. Once
// textures of kGiveBackAfter bytes or more have gone since it last did, collect() hands the heap's
// free pages back to the system: what made them (an overlay's texts) is gone too, and its freed
// blocks would stay resident in the heap, which the program keeps.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "backend/gl/AtlasPacker.h"
#include "backend/gl/GlFunctions.h"
#include "render/TexelCover.h"
#include "render/Texture.h"

namespace backend::gl {

struct ReleasedTextures {
  struct Slot {
    GLuint page;
    AtlasPacker::Slot slot;
  };
  std::vector<GLuint> names;
  std::vector<Slot> slots;
  int64_t bytes = 0;  // of the bitmaps' own textures among names
};

class TextureStore {
public:
  // One GL texture (a bitmap's own or an atlas page): its name and size, the sampling set on it.
  struct Texture {
    GLuint name = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool smooth = false;
    bool repeat = false;
  };
  // Where a bitmap's texels are: the texture and the texel where the bitmap's (0, 0) is; and
  // whether every texel is opaque or transparent black (a cut-out), so that under nearest
  // sampling source-over either replaces a pixel or leaves it; and where its texels show (in the
  // bitmap's own coordinates: a sprite's frame is mostly transparent, however small); and the texel of a
  // 1 × 1 bitmap in an atlas slot (premultiplied, as uploaded), which nearest sampling gives everywhere.
  struct Placement {
    const Texture* texture = nullptr;
    int32_t x = 0, y = 0;
    bool cutout = false;
    const render::TexelCover* cover = nullptr;
    std::optional<uint32_t> onlyTexel;
  };

  static constexpr int32_t kPageSide = 256;
  static constexpr int32_t kLargestPacked = 64;  // on a side
  static constexpr int kUploadsBeforeLeaving = 8;  // changes of an atlas bitmap before it moves out
  static constexpr int64_t kGiveBackAfter = int64_t(4) << 20;

  explicit TextureStore(const GlFunctions& gl);
  ~TextureStore();  // deletes every texture it made; the context must be current
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // Binds the bitmap's own texture on unit 0, uploaded as its current version, sampled as asked.
  // Null for a disposed, empty or too large bitmap (nothing to draw).
  const Texture* bind(const render::Texture& bitmap, bool smooth, bool repeat);
  // The bitmap's texels for clamped quads: its atlas slot when it has or gets one, else its own
  // texture; uploaded as its current version, not bound. None when there is nothing to draw.
  // Smoothed draws always take the bitmap's own texture.
  std::optional<Placement> place(const render::Texture& bitmap, bool smooth);
  // True when place() would upload nothing for the bitmap.
  bool placedAsIs(const render::Texture& bitmap, bool smooth) const;
  // Binds a texture from place() on unit 0 with the filter asked (clamped).
  void bindPlaced(const Texture& texture, bool smooth);
  // Deletes the textures and frees the slots given back since the last call.
  void collect();
  // Makes a texture ahead for a bitmap of that size expected soon: the first one to need a texture
  // of its own takes it and only uploads into it. A driver that clears a new texture's memory, as
  // llvmpipe does, can take longer to make a large one than a frame lasts; made before the first
  // frame, that time falls between no two frames.
  void reserve(int32_t width, int32_t height);
  void dropReserved();  // deletes those no bitmap took
  size_t reservedCount() const { return reserved_.size(); }
  // Uploads a large bitmap's texels into its own texture now, ahead of its first draw.
  void upload(const render::Texture& bitmap);
  // Forgets which texture is bound (someone else may have bound another).
  void forgetBinding() { bound_ = ~GLuint(0); }

  size_t liveCount() const { return live_.size(); }  // GL textures, pages included
  size_t pageCount() const { return pages_.size(); }
  uint64_t uploadCount() const { return uploads_; }
  uint64_t heapGivenBackCount() const { return heapGivenBack_; }

private:
  struct Page {
    Texture texture;
    AtlasPacker packer{kPageSide};
  };
  struct Cached;

  bool drawable(const render::Texture& bitmap);
  Cached& cacheOf(const render::Texture& bitmap);
  const Texture* ownTexture(const render::Texture& bitmap, Cached& cached);
  bool toAtlas(const render::Texture& bitmap, Cached& cached);
  void uploadSlot(const render::Texture& bitmap, const Page& page, Cached& cached);
  GLuint makeTexture();
  Texture takeReserved(int32_t width, int32_t height);  // name 0 when none has that size
  void bindName(GLuint name);
  void setSampling(Texture& texture, bool smooth, bool repeat);
  Page* pageOf(GLuint name);

  const GlFunctions& gl_;
  std::shared_ptr<ReleasedTextures> released_;
  std::unordered_set<GLuint> live_;
  std::vector<std::unique_ptr<Page>> pages_;
  std::vector<Texture> reserved_;   // made ahead, not yet taken
  std::vector<uint32_t> bordered_;  // a slot's texels with their border, reused
  uint64_t uploads_ = 0;
  int64_t goneBytes_ = 0;  // of textures deleted since the heap was last given back
  uint64_t heapGivenBack_ = 0;
  GLuint bound_ = ~GLuint(0);
  GLint maxSide_ = 0;
  bool warnedTooLarge_ = false;
};

} // namespace backend::gl
