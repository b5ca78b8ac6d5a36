/*
 * Keeps a bitmap's pixels while putting off storage and writing until an access needs them. The
 * pixels are held in pixels_, noted as a whole fill, or given up for remake_ to make again; data()
 * and at() go through makeReadable(), which turns the last two states into the first. Replacing
 * all the pixels also drops the remake, which would bring back the old ones. Partial writes leave
 * it in place, and giveUp() then relies on the version having moved.
 */
#include "lumo/display/pixels/StraightPixels.h"

#include <algorithm>

#include "lumo/display/pixels/Check.h"
#include "render/OpaqueRuns.h"
#include "render/RowPrefetch.h"
#include "runtime/Exception.h"

namespace lumo::display::pixels {

namespace {
// Packs R, G, B, A bytes into 0xAARRGGBB. The hex bytes 10 20 30 80 become 0x80102030 in a
// transparent store and 0xFF102030 in an opaque one, where the OR with forced overrides the alpha.
void storeRGBA(uint32_t* to, const uint8_t* rgba, size_t count, bool transparent) {
  const uint32_t forced = transparent ? 0 : 0xFF000000u;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = rgba + 4 * i;
    to[i] = (uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2])) | forced;
  }
}
} // namespace

void StraightPixels::reset(int32_t width, int32_t height, bool transparent, uint32_t fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  transparent_ = transparent;
  fillNoted_ = false;
  forgetRemake();
  const size_t count = size_t(width_) * size_t(height_);
  // An opaque store does not come here even for a fill of 0: its stored(0) is 0xFF000000, which
  // zeroed memory cannot stand for.
  if (stored(fill) == 0 && count > 0) {
    // Noted as a whole fill, and no memory taken until the pixels are first read or written: a
    // sprite's frame pixels that only wait for a copy out of its sheet, or a blank layer, take none.
    decltype(pixels_)().swap(pixels_);
    fillNoted_ = true;
    notedFill_ = 0;
  } else {
    pixels_.assign(count, stored(fill));
  }
  changedWhole();
}

void StraightPixels::assignRGBA(int32_t width, int32_t height, const uint8_t* rgba) {
  width_ = width;
  height_ = height;
  disposed_ = false;
  fillNoted_ = false;
  forgetRemake();
  // Each element is overwritten next, so values left from an earlier size do not matter.
  pixels_.resize(size_t(width) * size_t(height));
  storeRGBA(pixels_.data(), rgba, pixels_.size(), transparent_);
  changedWhole();
}

void StraightPixels::setRemake(Remake remake) {
  remake_ = std::move(remake);
  // Ties the remake to the pixels as they are now; once the version moves, giveUp() refuses.
  remakeVersion_ = version_;
}

bool StraightPixels::giveUp() const {
  if (!remake_ || givenUp_ || fillNoted_ || version_ != remakeVersion_ || count() == 0) return false;
  // Swapping with an empty vector releases the storage, which clear() would keep as capacity.
  decltype(pixels_)().swap(pixels_);
  givenUp_ = true;
  return true;
}

void StraightPixels::forgetRemake() {
  remake_ = nullptr;
  givenUp_ = false;
}

void StraightPixels::remakeNow() const {
  const std::vector<uint8_t> rgba = remake_();
  remake_ = nullptr;
  if (rgba.size() != count() * 4)
    throw runtime::Exception(runtime::Dyn("A picture's pixels, given up to the GPU, could not be decoded again"));
  pixels_.resize(count());
  storeRGBA(pixels_.data(), rgba.data(), count(), transparent_);
  givenUp_ = false;
}

void StraightPixels::assignCopyOf(const StraightPixels& other) {
  // A noted fill is copied as noted; pixels given up are made again for the copy to hold.
  if (other.givenUp_) other.remakeNow();
  forgetRemake();
  width_ = other.width_;
  height_ = other.height_;
  disposed_ = other.disposed_;
  fillNoted_ = other.fillNoted_;
  notedFill_ = other.notedFill_;
  pixels_ = other.pixels_;
  changedWhole();
}

void StraightPixels::dispose() {
  disposed_ = true;
  fillNoted_ = false;
  width_ = 0;
  height_ = 0;
  forgetRemake();
  decltype(pixels_)().swap(pixels_);
  changedWhole();
}

// The value must already be as stored() gives it, since no alpha is forced here, and a partial
// span must lie inside the bitmap, since it is not clipped. The version does not move here, so the
// change has to be noted separately.
void StraightPixels::fill(const PixelSpan& span, uint32_t value) {
  if (span.x0 <= 0 && span.y0 <= 0 && span.x1 >= width_ && span.y1 >= height_) {
    forgetRemake();
    fillNoted_ = true;
    notedFill_ = value;
    return;
  }
  makeReadable();
  fillRows(span, value);
}

// A noted fill and given-up pixels never occur together: giveUp() refuses a noted fill, and noting
// one forgets the remake.
void StraightPixels::makeReadableNow() const {
  if (givenUp_) remakeNow();
  if (!fillNoted_) return;
  fillNoted_ = false;
  if (pixels_.empty()) {
    pixels_ = decltype(pixels_)(count());  // zeroed without being written
    if (notedFill_ == 0) return;
  }
  // Storage kept from before the fill still holds the old pixels, so here even a fill of 0 has to
  // be written.
  fillRows(whole(), notedFill_);
}

void StraightPixels::fillRows(const PixelSpan& span, uint32_t value) const {
  const size_t stride = size_t(width_), count = size_t(span.x1 - span.x0);
  // Row-major offset: in a store 10 wide, a span starting at (2, 3) begins at element 3 * 10 + 2 =
  // 32.
  uint32_t* const first = pixels_.data() + size_t(span.y0) * stride + size_t(span.x0);
  const int64_t rows = span.y1 - span.y0;
  for (int64_t y = 0; y < rows; ++y) {
    render::prefetchRowsAhead(y, rows, first, stride, nullptr, 0, count);
    render::fillRun(first + size_t(y) * stride, value, count);
  }
}

void StraightPixels::copyRows(const uint32_t* from, size_t fromStride, int64_t sx, int64_t sy, int64_t dx, int64_t dy,
                              int64_t w, int64_t h) {
  const size_t stride = size_t(width_);
  const uint32_t* const in = from + size_t(sy) * fromStride + size_t(sx);
  // data() first settles a noted fill or given-up pixels, so what lies outside the rectangle keeps
  // its value.
  uint32_t* const out = data() + size_t(dy) * stride + size_t(dx);
  const bool opaque = !transparent_;
  for (int64_t y = 0; y < h; ++y) {
    render::prefetchRowsAhead(y, h, out, stride, in, fromStride, size_t(w));
    const uint32_t* row = in + size_t(y) * fromStride;
    uint32_t* to = out + size_t(y) * stride;
    if (opaque)
      for (int64_t x = 0; x < w; ++x) to[x] = row[x] | 0xFF000000u;
    else
      std::copy(row, row + w, to);
  }
}

void StraightPixels::check() const {
  PIXELS_CHECK(pixels_.size() == (givenUp_ ? 0 : count()) || (fillNoted_ && pixels_.empty()),
               "pixels: not as many as the size says");
  PIXELS_CHECK(!givenUp_ || remake_, "pixels: given up without a way to make them again");
  PIXELS_CHECK(!disposed_ || (width_ == 0 && height_ == 0), "pixels: a disposed store with a size");
}

void StraightPixels::checkOpaqueNow(const PixelSpan& span) const {
  // The noted value answers for each pixel; reading through at() would write the fill out and take
  // its memory.
  if (fillNoted_) {
    PIXELS_CHECK(notedFill_ >> 24 == 0xFFu, "pixels: an opaque store's fill is not opaque");
    return;
  }
  for (int32_t y = span.y0; y < span.y1; ++y)
    for (int32_t x = span.x0; x < span.x1; ++x)
      PIXELS_CHECK(at(x, y) >> 24 == 0xFFu, "pixels: an opaque store's pixel is not opaque");
}

} // namespace lumo::display::pixels
