#pragma once
// A bitmap's pixels as stored: straight 0xAARRGGBB, row-major, and a version that every change of
// them bumps. An opaque store forces alpha 0xFF on every value written (stored()). The writes
// here are raw: the store around them says what else a write must settle. A whole fill is only
// noted, and written when the pixels are first read or written in part: a store filled whole and
// read only as that colour (a scratch image for blended fills) holds no memory for it, and one
// made transparent black takes its memory only then. Pixels that can be made again exactly (a
// picture decoded from a file that is kept) may be given up while a GPU holds them; they are made
// again when first read, and kept from then on.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "lumo/display/pixels/ChangeJournal.h"
#include "lumo/display/pixels/Check.h"
#include "lumo/display/pixels/PixelSpan.h"
#include "lumo/display/pixels/ZeroedAllocator.h"

namespace lumo::display::pixels {

class StraightPixels {
public:
  int32_t width() const { return width_; }  // 0 after dispose
  int32_t height() const { return height_; }
  bool transparent() const { return transparent_; }
  bool disposed() const { return disposed_; }
  uint32_t version() const { return version_; }
  uint32_t stored(uint32_t argb) const { return transparent_ ? argb : argb | 0xFF000000u; }
  size_t count() const { return size_t(width_) * size_t(height_); }
  const uint32_t* data() const {
    makeReadable();
    return pixels_.data();
  }
  uint32_t* data() {
    makeReadable();
    return pixels_.data();
  }
  uint32_t at(int32_t x, int32_t y) const { return data()[index(x, y)]; }
  uint32_t& at(int32_t x, int32_t y) { return data()[index(x, y)]; }
  // Filled whole with one value and not written since, that value, whose pixels then need not be read.
  const uint32_t* uniformValue() const { return fillNoted_ ? &notedFill_ : nullptr; }
  PixelSpan whole() const { return {0, 0, width_, height_}; }
  bool holdsMemory() const { return !pixels_.empty(); }

  // Makes the pixels as they are now again: their straight RGBA8 bytes (R, G, B, A per pixel,
  // width × height of them), or fewer when that fails.
  using Remake = std::function<std::vector<uint8_t>()>;
  void setRemake(Remake remake);
  // Frees the pixels if they are still those the remake makes; true if so.
  bool giveUp() const;
  bool givenUp() const { return givenUp_; }

  // Every change moves the version on, and says where it was.
  void changed(const PixelSpan& span) { journal_.note(++version_, span); }
  void changedWhole() {
    ++version_;
    journal_.noteWhole();
  }
  // The rectangles changed since that version (false: not known).
  bool changesSince(uint32_t version, std::vector<render::PixelClip>& out) const {
    return journal_.since(version, version_, out);
  }
  // width × height pixels of the fill colour; transparent black is left unwritten (zeroed pages).
  void reset(int32_t width, int32_t height, bool transparent, uint32_t fill);
  // Straight RGBA8 bytes (R, G, B, A per pixel) as the size and pixels.
  void assignRGBA(int32_t width, int32_t height, const uint8_t* rgba);
  void assignCopyOf(const StraightPixels& other);  // size, pixels and disposal
  void dispose();  // frees the pixels: 0 × 0
  void fill(const PixelSpan& span, uint32_t value);
  // An exact copy of the w × h pixels of rows fromStride apart at (sx, sy) to these at (dx, dy).
  void copyRows(const uint32_t* from, size_t fromStride, int64_t sx, int64_t sy, int64_t dx, int64_t dy, int64_t w,
                int64_t h);

  // As many pixels as the size says; none after dispose; an opaque store's span all opaque.
  void check() const;
  void checkOpaque(const PixelSpan& span) const {
    if (kChecksOn && !transparent_) checkOpaqueNow(span);
  }

private:
  size_t index(int32_t x, int32_t y) const { return size_t(y) * size_t(width_) + size_t(x); }
  void makeReadable() const {
    if (fillNoted_ || givenUp_) makeReadableNow();
  }
  void makeReadableNow() const;
  void remakeNow() const;
  // The pixels are replaced, or noted as a whole fill (which needs no storage until read).
  void forgetRemake();
  void fillRows(const PixelSpan& span, uint32_t value) const;  // pixels_ is mutable for the noted fill
  void checkOpaqueNow(const PixelSpan& span) const;

  // What a copy out of the store reads first, together.
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool transparent_ = true;
  bool disposed_ = false;
  uint32_t version_ = 0;
  // Zeroed storage, empty while a store made transparent black is not yet read or written.
  // Written late by a const read: what the pixels read as does not change then.
  mutable std::vector<uint32_t, ZeroedAllocator<uint32_t>> pixels_;
  mutable bool fillNoted_ = false;
  uint32_t notedFill_ = 0;
  mutable bool givenUp_ = false;
  mutable Remake remake_;  // dropped once used: pixels read once are kept
  uint32_t remakeVersion_ = 0;  // the version it makes
  mutable ChangeJournal journal_;
};

} // namespace lumo::display::pixels
