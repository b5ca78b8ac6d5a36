#include "lumo/display/pixels/PremultipliedCopy.h"

#include <utility>

#include "lumo/display/pixels/Check.h"
#include "render/OpaqueRuns.h"
#include "render/PixelMath.h"
#include "runtime/HugePages.h"

namespace lumo::display::pixels {

const std::vector<uint32_t>& PremultipliedCopy::read(const StraightPixels& pixels) {
  read_ = true;
  if (isOf(pixels.version())) {
    if (pending_.area > 0) patchPending(pixels);
  } else {
    pending_.clear();
    // Made again after a back end gave it back: this bitmap changes or is read on the CPU too, so
    // the copy stays from now on (it is patched rather than made whole for each change).
    if (released_) keeps_ = true;
    if (texels_.capacity() < pixels.count()) {
      // Every texel is written below, so fresh memory is taken, not grown into.
      std::vector<uint32_t> fresh;
      fresh.reserve(pixels.count());
      runtime::adviseHugePages(fresh.data(), fresh.capacity() * sizeof(uint32_t));
      texels_.swap(fresh);
    }
    texels_.resize(pixels.count());
    render::premultiplyRun(texels_.data(), pixels.data(), pixels.count());
    valid_ = true;
    version_ = pixels.version();
  }
  // What renderers read: a write that changed pixels without saying so shows here.
  if (kChecksOn) checkSpan(pixels.whole(), pixels);
  return texels_;
}

bool PremultipliedCopy::written(const PixelSpan& span, uint32_t before, uint32_t after, bool patched) {
  if (!isOf(before)) return false;
  version_ = after;
  if (patched || span.area() <= 0 || pending_.add(span)) return false;
  // The rectangles are cheaper to patch than their bounds, but that pays only for a copy that is
  // read: a camera's buffer is shown from its straight pixels, and drawn into a part at a time.
  if (read_) {
    read_ = false;
    return true;
  }
  pending_.keepBoundsOnly();
  return false;
}

void PremultipliedCopy::patchPending(const StraightPixels& pixels) {
  pending_.forEach([this, &pixels](const PixelSpan& span) { patch(span, pixels); });
  pending_.clear();
}

void PremultipliedCopy::patch(const PixelSpan& span, const StraightPixels& pixels) {
  const size_t width = size_t(pixels.width());
  for (int32_t y = span.y0; y < span.y1; ++y) {
    const size_t row = size_t(y) * width + size_t(span.x0);
    render::premultiplyRun(texels_.data() + row, pixels.data() + row, size_t(span.x1 - span.x0));
  }
  if (kChecksOn) checkSpan(span, pixels);
}

void PremultipliedCopy::release() {
  if (keeps_) return;
  released_ = true;
  pending_.clear();
  free();
}

void PremultipliedCopy::free() {
  std::vector<uint32_t>().swap(texels_);
  valid_ = false;
}

bool PremultipliedCopy::readStraightOnce(uint32_t version, int64_t area) {
  if (!isOf(version) || pending_.area < area || (readStraight_ && readStraightVersion_ == version)) return false;
  readStraight_ = true;
  readStraightVersion_ = version;
  return true;
}

std::vector<uint32_t> PremultipliedCopy::lend() {
  valid_ = false;
  return std::move(texels_);
}

void PremultipliedCopy::takeBack(std::vector<uint32_t> texels, uint32_t version) {
  texels_ = std::move(texels);
  valid_ = true;
  version_ = version;
}

void PremultipliedCopy::check(const StraightPixels& pixels) const {
  if (!kChecksOn || !valid_) return;
  PIXELS_CHECK(texels_.size() == pixels.count(), "premultiplied copy: not a texel for each pixel");
  if (version_ == pixels.version()) pending_.check(pixels.width(), pixels.height());
}

void PremultipliedCopy::checkSpan(const PixelSpan& span, const StraightPixels& pixels) const {
  if (!kChecksOn) return;
  for (int32_t y = span.y0; y < span.y1; ++y)
    for (int32_t x = span.x0; x < span.x1; ++x)
      PIXELS_CHECK(texels_[size_t(y) * size_t(pixels.width()) + size_t(x)] == render::premultiply(pixels.at(x, y)),
                   "premultiplied copy: a texel is not its pixel premultiplied");
}

} // namespace lumo::display::pixels
