#include "lumo/display/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "kiln/graphics/Image.h"
#include "lumo/display/DisplayObject.h"
#include "render/CpuRenderer.h"
#include "render/OpaqueRuns.h"
#include "render/PixelMath.h"
#include "render/RenderTypes.h"
#include "render/RowPrefetch.h"
#include "render/Sampler.h"
#include "render/TexelRuns.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace lumo::display {

using render::premultiply;
using render::unpremultiply;

namespace {

// floor(v) as an index, held far inside the 32-bit range so sums of two cannot overflow.
int32_t floorIndex(double v) {
  if (v != v) return 0;
  return runtime::toInt(std::clamp(std::floor(v), -1e9, 1e9));
}

struct PixelRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
};

// The pixels from floor(x) to floor(x + width) (exclusive), and the same down, inside w × h.
PixelRect pixelRectOf(const geom::Rectangle& rect, int32_t width, int32_t height) {
  PixelRect r{std::clamp(floorIndex(rect.x), 0, width), std::clamp(floorIndex(rect.y), 0, height),
              std::clamp(floorIndex(rect.x + rect.width), 0, width),
              std::clamp(floorIndex(rect.y + rect.height), 0, height)};
  return r;
}

// Source-over of straight pixels with the renderer's arithmetic; a result equal to the old
// pixel's premultiplied value keeps the old straight value.
uint32_t mergeOver(uint32_t source, uint32_t dest) {
  uint32_t sourceAlpha = source >> 24;
  if (sourceAlpha == 255) return source;
  if (sourceAlpha == 0) return dest;
  using namespace render;
  uint32_t destPremultiplied = premultiply(dest);
  uint32_t result = store(blend<BlendMode::NORMAL>(load(premultiply(source)), load(destPremultiplied)));
  return result == destPremultiplied ? dest : unpremultiply(result);
}

uint8_t transformedChannel(uint32_t value, double multiplier, double offset) {
  double c = static_cast<double>(value) * multiplier + offset;
  if (!(c > 0)) return 0;  // NaN too
  if (c > 255) c = 255;
  return static_cast<uint8_t>(runtime::toInt(c));
}

render::Affine affineOf(const geom::Matrix* matrix) {
  if (!matrix) return {};
  return {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
}

render::ColorAdjust adjustOf(const geom::ColorTransform* ct) {
  render::ColorAdjust adjust;
  if (!ct) return adjust;
  adjust.mul[0] = ct->redMultiplier;
  adjust.mul[1] = ct->greenMultiplier;
  adjust.mul[2] = ct->blueMultiplier;
  adjust.mul[3] = ct->alphaMultiplier;
  adjust.off[0] = ct->redOffset;
  adjust.off[1] = ct->greenOffset;
  adjust.off[2] = ct->blueOffset;
  adjust.off[3] = ct->alphaOffset;
  return adjust;
}

} // namespace

void BitmapData::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  runtime::Object::init();
  if (width > MAX_SIDE || height > MAX_SIDE)
    throw runtime::Exception(runtime::Dyn("Invalid BitmapData size: a side is above 16384"));
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  transparent_ = transparent;
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  if (stored(fillColor) == 0) pixels_ = decltype(pixels_)(count);  // zeroed without being written
  else pixels_.assign(count, stored(fillColor));
  changed();
  blank_ = stored(fillColor) == 0;
  blankVersion_ = version_;
  filled_ = true;
  filledValue_ = stored(fillColor);
  filledVersion_ = version_;
  sinceFill_.clear();
  drawLog_.reset();
}

std::shared_ptr<geom::Rectangle> BitmapData::get_rect() const {
  return runtime::make<geom::Rectangle>(0.0, 0.0, static_cast<double>(width_), static_cast<double>(height_));
}

bool BitmapData::WrittenSpans::add(const PixelSpan& span) {
  if (area == 0) {
    bounds = span;
  } else {
    bounds = {std::min(bounds.x0, span.x0), std::min(bounds.y0, span.y0), std::max(bounds.x1, span.x1),
              std::max(bounds.y1, span.y1)};
  }
  area += span.area();
  if (boundsOnly) return true;
  spans.push_back(span);
  if (spans.size() <= kMaxSpans) return true;
  if (area >= bounds.area()) {
    keepBoundsOnly();
    return true;
  }
  return false;
}

void BitmapData::changedRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  bool keepCopy = premultipliedValid_ && premultipliedVersion_ == version_;
  bool keepFill = filled_ && filledVersion_ == version_;
  changed();
  PixelSpan span{x0, y0, x1, y1};
  if (keepFill) {
    filledVersion_ = version_;
    if (span.area() > 0 && !sinceFill_.add(span)) sinceFill_.keepBoundsOnly();
  }
  if (!keepCopy) return;
  premultipliedVersion_ = version_;
  if (span.area() <= 0) return;
  if (pending_.add(span)) return;
  // The rectangles are cheaper to patch than their bounds, but that pays only for a copy that is
  // read: a camera's buffer is shown from its straight pixels, and drawn into a part at a time.
  if (premultipliedRead_) {
    premultipliedRead_ = false;
    patchPendingPremultiplied();
  } else {
    pending_.keepBoundsOnly();
  }
}

void BitmapData::patchPremultiplied(const PixelSpan& span) const {
  for (int32_t y = span.y0; y < span.y1; ++y) {
    size_t row = static_cast<size_t>(y) * static_cast<size_t>(width_);
    render::premultiplyRun(premultiplied_.data() + row + span.x0, pixels_.data() + row + span.x0,
                                      static_cast<size_t>(span.x1 - span.x0));
  }
}

void BitmapData::patchPendingPremultiplied() const {
  if (deferredSource_) const_cast<BitmapData*>(this)->makeDeferredCopy();
  pending_.forEach([this](const PixelSpan& span) { patchPremultiplied(span); });
  dropPendingPremultiplied();
}

void BitmapData::fillSpan(const PixelSpan& span, uint32_t value) {
  const size_t stride = static_cast<size_t>(width_), count = static_cast<size_t>(span.x1 - span.x0);
  uint32_t* const first = pixels_.data() + static_cast<size_t>(span.y0) * stride + static_cast<size_t>(span.x0);
  const int64_t rows = span.y1 - span.y0;
  for (int64_t y = 0; y < rows; ++y) {
    render::prefetchRowsAhead(y, rows, first, stride, nullptr, 0, count);
    render::fillRun(first + static_cast<size_t>(y) * stride, value, count);
  }
  changedRect(span.x0, span.y0, span.x1, span.y1);
}

BitmapData::~BitmapData() {
  letGo(-1);
  dropDeferredCopy();
}

void BitmapData::refillPending(const PixelSpan* within, const PixelSpan* overwritten) {
  if (!drawLog_.hasOpen() || replaying_) return;
  drawLog_.closeOverlapping(within, [this, overwritten](int32_t cluster) { repaintCluster(cluster, overwritten); });
}

void BitmapData::repaintCluster(int32_t cluster, const PixelSpan* overwritten) {
  drawLog_.forEachSpan(cluster, [this, overwritten](const PixelSpan& span) {
    const bool covered = overwritten && span.x0 >= overwritten->x0 && span.y0 >= overwritten->y0 &&
                         span.x1 <= overwritten->x1 && span.y1 <= overwritten->y1;
    if (span.area() > 0 && !covered) fillSpan(span, filledValue_);
  });
  replaying_ = true;
  for (const Held& held : held_)
    if (held.cluster == cluster) replay(held.source, held.key);
  replaying_ = false;
  letGo(cluster);
}

void BitmapData::replay(const std::shared_ptr<BitmapData>& source, const DrawLog::Key& key) {
  const std::array<double, 24>& how = key.how;
  if (how[0] != 3.0) {
    copyPixels(source, geom::Rectangle(how[1], how[2], how[5], how[6]), geom::Point(how[3], how[4]), nullptr,
               nullptr, how[0] == 1.0);
    return;
  }
  const geom::Matrix matrix(how[1], how[2], how[3], how[4], how[5], how[6]);
  const geom::ColorTransform colour(how[7], how[8], how[9], how[10], how[11], how[12], how[13], how[14]);
  std::optional<BlendMode> blend;
  if (how[15] != 0) blend = static_cast<BlendMode>(runtime::toInt(how[15]) - 1);
  const geom::Rectangle clip(how[18], how[19], how[20], how[21]);
  draw(source, &matrix, &colour, blend, how[17] != 0 ? &clip : nullptr, how[16] != 0);
}

bool BitmapData::keptInPlace(const DrawLog::Key& key, const std::shared_ptr<BitmapData>& source) {
  if (replaying_ || !drawLog_.hasOpen()) return false;
  const std::optional<DrawLog::Match> match = drawLog_.takeSame(key);
  if (!match) return false;
  if (match->completes) {
    letGo(match->cluster);
  } else {
    held_.push_back({match->cluster, source, key});
    source->heldBy_.push_back(this);
  }
  // Still written since the fill, for a fill that cannot use the log; and no longer blank, though
  // the version stays.
  if (match->span.area() > 0 && !sinceFill_.add(match->span)) sinceFill_.keepBoundsOnly();
  blank_ = false;
  logDraw(match->span, &key);
  return true;
}

void BitmapData::logDraw(const PixelSpan& span, const DrawLog::Key* key) {
  if (replaying_) return;
  drawLog_.add(span, key);
  // Too many draws to follow: the fill refills what was written, so no cluster may stay open.
  if (!drawLog_.complete()) settle();
}

void BitmapData::repaintHolders() {
  const std::vector<BitmapData*> holders = heldBy_;
  for (BitmapData* holder : holders) holder->repaintHeldFrom(this);
}

void BitmapData::makeCopiesDeferredFromThis() {
  while (firstWaiting_) firstWaiting_->makeDeferredCopy();
}

void BitmapData::waitFor(const std::shared_ptr<BitmapData>& source) {
  deferredSource_ = source;
  nextWaiting_ = source->firstWaiting_;
  if (nextWaiting_) nextWaiting_->previousWaiting_ = this;
  source->firstWaiting_ = this;
}

void BitmapData::stopWaiting() {
  if (previousWaiting_)
    previousWaiting_->nextWaiting_ = nextWaiting_;
  else
    deferredSource_->firstWaiting_ = nextWaiting_;
  if (nextWaiting_) nextWaiting_->previousWaiting_ = previousWaiting_;
  nextWaiting_ = previousWaiting_ = nullptr;
}

void BitmapData::makeDeferredCopy() {
  if (!deferredSource_) return;
  stopWaiting();
  const std::shared_ptr<BitmapData> source = std::move(deferredSource_);
  deferredSource_ = nullptr;
  const CopiedFrom& copied = *copiedFrom_;
  copyRows(source->pixels_.data(), size_t(source->width_), copied.sourceX, copied.sourceY, copied.x, copied.y,
           copied.width, copied.height);
}

void BitmapData::copyRows(const uint32_t* from, size_t fromStride, int64_t sx, int64_t sy, int64_t dx, int64_t dy,
                          int64_t w, int64_t h) {
  const size_t stride = static_cast<size_t>(width_);
  const uint32_t* const in = from + static_cast<size_t>(sy) * fromStride + static_cast<size_t>(sx);
  uint32_t* const out = pixels_.data() + static_cast<size_t>(dy) * stride + static_cast<size_t>(dx);
  const bool opaque = !transparent_;
  for (int64_t y = 0; y < h; ++y) {
    render::prefetchRowsAhead(y, h, out, stride, in, fromStride, static_cast<size_t>(w));
    const uint32_t* row = in + static_cast<size_t>(y) * fromStride;
    uint32_t* to = out + static_cast<size_t>(y) * stride;
    if (opaque)
      for (int64_t x = 0; x < w; ++x) to[x] = row[x] | 0xFF000000u;
    else
      std::copy(row, row + w, to);
  }
}

void BitmapData::dropDeferredCopy() {
  if (!deferredSource_) return;
  stopWaiting();
  deferredSource_ = nullptr;
}

void BitmapData::repaintHeldFrom(const BitmapData* source) {
  std::vector<int32_t> clusters;
  for (const Held& held : held_)
    if (held.source.get() == source) clusters.push_back(held.cluster);
  for (int32_t cluster : clusters)
    if (drawLog_.close(cluster)) repaintCluster(cluster, nullptr);
}

void BitmapData::letGo(int32_t cluster) {
  auto kept = held_.begin();
  for (Held& held : held_) {
    if (cluster >= 0 && held.cluster != cluster) {
      if (&*kept != &held) *kept = std::move(held);
      ++kept;
      continue;
    }
    std::vector<BitmapData*>& by = held.source->heldBy_;
    by.erase(std::find(by.begin(), by.end(), this));
  }
  held_.erase(kept, held_.end());
}

void BitmapData::fillRect(const geom::Rectangle& rect, uint32_t color) {
  if (disposed_) return;
  releaseHolders();
  PixelRect r = pixelRectOf(rect, width_, height_);
  if (r.isEmpty()) return;
  uint32_t value = stored(color);
  const bool whole = r.x0 == 0 && r.y0 == 0 && r.x1 == width_ && r.y1 == height_;
  if (!whole) {
    makeDeferredCopy();
    const PixelSpan span{r.x0, r.y0, r.x1, r.y1};
    refillPending(&span);
    fillSpan(span, value);
    logDraw(span, nullptr);
    return;
  }
  // Left as they are, the last frame's draws include a copy still waiting for its source; a
  // fill that writes every pixel makes it moot.
  const bool sameFillAgain = isFilledWith(value) && drawLog_.complete();
  if (!sameFillAgain) dropDeferredCopy();
  if (!sameFillAgain || drawLog_.hasOpen()) settle();
  if (sameFillAgain) {
    // Nothing is written yet: a draw made again as in the last frame leaves its pixels as they
    // are, and the others are refilled as they are reached or read. Untouched, the version stays.
    drawLog_.startFrame();
    sinceFill_.clear();
  } else if (isFilledWith(value)) {
    // Only what was written since the last such fill differs.
    WrittenSpans written = std::move(sinceFill_);
    sinceFill_.clear();
    written.forEach([this, value](const PixelSpan& span) { fillSpan(span, value); });
    drawLog_.reset();
  } else {
    fillSpan({0, 0, width_, height_}, value);
    drawLog_.reset();
  }
  filled_ = true;
  filledValue_ = value;
  filledVersion_ = version_;
  sinceFill_.clear();
  if (value == 0) {
    blank_ = true;
    blankVersion_ = version_;
  }
}

void BitmapData::copyPixels(const std::shared_ptr<BitmapData>& sourceBitmapData, const geom::Rectangle& sourceRect,
                            const geom::Point& destPoint, const std::shared_ptr<BitmapData>& alphaBitmapData,
                            const geom::Point* alphaPoint, bool mergeAlpha) {
  if (!sourceBitmapData || sourceBitmapData->disposed_ || disposed_) return;
  const BitmapData& source = *sourceBitmapData;
  // A blended copy can read a copy the source is still waiting for through it.
  if (mergeAlpha && &source != this)
    source.settleDraws();
  else
    source.settle();
  if (!replaying_) releaseHolders();
  int64_t sx0 = floorIndex(sourceRect.x), sy0 = floorIndex(sourceRect.y);
  int64_t sx1 = floorIndex(sourceRect.x + sourceRect.width), sy1 = floorIndex(sourceRect.y + sourceRect.height);
  int64_t dx0 = floorIndex(destPoint.x), dy0 = floorIndex(destPoint.y);
  // Clip to the source, moving the destination with it, then to the destination.
  if (sx0 < 0) dx0 -= sx0, sx0 = 0;
  if (sy0 < 0) dy0 -= sy0, sy0 = 0;
  sx1 = std::min<int64_t>(sx1, source.width_);
  sy1 = std::min<int64_t>(sy1, source.height_);
  if (dx0 < 0) sx0 -= dx0, dx0 = 0;
  if (dy0 < 0) sy0 -= dy0, dy0 = 0;
  int64_t w = std::min<int64_t>(sx1 - sx0, width_ - dx0);
  int64_t h = std::min<int64_t>(sy1 - sy0, height_ - dy0);
  if (w <= 0 || h <= 0) return;
  bool wasBlank = isBlank();
  // Transparent black onto transparent black changes nothing, and leaves the pages unwritten.
  if (wasBlank && transparent_ && source.isBlank() && &source != this) return;
  // Transparent black merged over anything leaves it as it is.
  if (mergeAlpha && source.isBlank() && &source != this) return;
  const PixelSpan span{static_cast<int32_t>(dx0), static_cast<int32_t>(dy0), static_cast<int32_t>(dx0 + w),
                       static_cast<int32_t>(dy0 + h)};
  // An exact copy onto transparent black waits. One waiting already is made now, unless this
  // bitmap reads as transparent black: then the waiting copy is among the last frame's draws,
  // to be refilled where they are not made again, and is dropped below.
  const bool copiedOntoBlank = !mergeAlpha && wasBlank && transparent_ && &source != this;
  const bool deferrable = copiedOntoBlank && !replaying_;
  if (!deferrable) makeDeferredCopy();
  DrawLog::Key key;
  // Keyed only while the log follows the draws: past its length (sprites by the thousand) a
  // draw costs nothing more.
  const bool keyed = &source != this && drawLog_.complete() && !replaying_;
  if (keyed) {
    key.source = sourceBitmapData;
    key.sourceVersion = source.version_;
    key.how = {mergeAlpha ? 1.0 : 2.0, double(sx0), double(sy0), double(dx0), double(dy0), double(w), double(h)};
    if (keptInPlace(key, sourceBitmapData)) return;
  }
  dropDeferredCopy();
  // An exact copy writes every pixel of its span: what is refilled there would be overwritten.
  refillPending(&span, mergeAlpha ? nullptr : &span);
  if (deferrable) {
    waitFor(sourceBitmapData);
  } else if (mergeAlpha && &source != this) {
    mergeFrom(source, sx0, sy0, dx0, dy0, w, h);
  } else {
    // Copying within one bitmap reads the pixels as they were before the call.
    std::vector<uint32_t> overlapCopy;
    const uint32_t* from = source.pixels_.data();
    if (&source == this) {
      overlapCopy.assign(pixels_.begin(), pixels_.end());
      from = overlapCopy.data();
    }
    const size_t fromStride = static_cast<size_t>(source.width_);
    if (!mergeAlpha) {
      copyRows(from, fromStride, sx0, sy0, dx0, dy0, w, h);
    } else {
      for (int64_t y = 0; y < h; ++y) {
        const uint32_t* in = from + static_cast<size_t>(sy0 + y) * fromStride + static_cast<size_t>(sx0);
        uint32_t* out =
            pixels_.data() + static_cast<size_t>(dy0 + y) * static_cast<size_t>(width_) + static_cast<size_t>(dx0);
        for (int64_t x = 0; x < w; ++x) out[x] = stored(mergeOver(in[x], out[x]));
      }
    }
  }
  // Set before anything below can make a waiting copy.
  if (copiedOntoBlank)
    copiedFrom_ = CopiedFrom{sourceBitmapData, source.version_, 0, static_cast<int32_t>(sx0),
                             static_cast<int32_t>(sy0), static_cast<int32_t>(dx0), static_cast<int32_t>(dy0),
                             static_cast<int32_t>(w), static_cast<int32_t>(h)};
  changedRect(span.x0, span.y0, span.x1, span.y1);
  if (copiedOntoBlank) copiedFrom_->version = version_;
  logDraw(span, keyed ? &key : nullptr);
}

void BitmapData::mergeFrom(const BitmapData& source, int64_t sx, int64_t sy, int64_t dx, int64_t dy, int64_t w,
                           int64_t h) {
  const BitmapData* from = &source;
  // Read straight, in runs made from the straight pixels (alpha is where it is premultiplied).
  bool straightRuns = false;
  // A bitmap that is a copy of a rectangle of another, and transparent elsewhere: the rectangle
  // is read from the other bitmap, and the transparent rest would change nothing.
  if (source.copiedFrom_ && source.copiedFrom_->version == source.version_) {
    const CopiedFrom& copied = *source.copiedFrom_;
    std::shared_ptr<BitmapData> origin = copied.source.lock();
    if (origin) origin->settle();
    if (origin && origin.get() != this && origin->version_ == copied.sourceVersion && !origin->disposed_) {
      int64_t x0 = std::max<int64_t>(sx, copied.x), x1 = std::min<int64_t>(sx + w, int64_t(copied.x) + copied.width);
      int64_t y0 = std::max<int64_t>(sy, copied.y), y1 = std::min<int64_t>(sy + h, int64_t(copied.y) + copied.height);
      if (x1 <= x0 || y1 <= y0) return;
      dx += x0 - sx;
      dy += y0 - sy;
      sx = copied.sourceX + (x0 - copied.x);
      sy = copied.sourceY + (y0 - copied.y);
      w = x1 - x0;
      h = y1 - y0;
      from = origin.get();
      // A sheet many times larger than the rectangle is read premultiplied only when that copy
      // is there anyway: made for one sprite's frame, it would hold the whole sheet a second time.
      const bool originCopyMade = origin->premultipliedValid_ && origin->premultipliedVersion_ == origin->version_;
      straightRuns = !originCopyMade && int64_t(origin->width_) * origin->height_ >
                                            kMaxOriginToCopiedArea * int64_t(copied.width) * copied.height;
    }
  }
  if (from == &source) source.settle();
  // Blending reads the source premultiplied: its cached copy serves every later copy of it, and
  // once it has been copied twice at one version, its rows as runs: opaque runs are copied
  // straight (exactly the source's values), transparent ones skipped.
  const size_t fromStride = static_cast<size_t>(from->width_);
  auto blendOne = [this](uint32_t& pixel, uint32_t texel) {
    uint32_t destPremultiplied = render::premultiply(pixel);
    uint32_t result = render::overNormal(render::loadVec(texel), destPremultiplied);
    if (result != destPremultiplied) pixel = stored(render::unpremultiply(result));
  };
  auto blendStraight = [&blendOne](uint32_t& pixel, uint32_t texel) { blendOne(pixel, render::premultiply(texel)); };
  // Locals only in the loops: stores into the pixels could alias fields, read again each time.
  uint32_t* const pixels = pixels_.data();
  const size_t stride = static_cast<size_t>(width_);
  const uint32_t* const straight = from->pixels_.data();
  uint32_t* const out = pixels + static_cast<size_t>(dy) * stride + static_cast<size_t>(dx);
  const size_t count = static_cast<size_t>(w);
  const size_t firstTexel = static_cast<size_t>(sy) * fromStride + static_cast<size_t>(sx);
  // Each row's texels over its pixels: opaque ones as opaque(texel), translucent through blend.
  auto overRows = [&](const uint32_t* texels, auto&& opaque, auto&& blend) {
    const uint32_t* const in = texels + firstTexel;
    for (int64_t y = 0; y < h; ++y) {
      render::prefetchRowsAhead(y, h, out, stride, in, fromStride, count);
      render::overRun(out + static_cast<size_t>(y) * stride, in + static_cast<size_t>(y) * fromStride, count, opaque,
                      blend);
    }
  };
  // Premultiplied as it is blended, each texel gives the premultiplied copy's value.
  auto overStraightRows = [&] { overRows(straight, [](auto texel) { return texel; }, blendStraight); };
  auto overRuns = [&](const render::TexelRuns& runs, const uint32_t* texels, auto&& blend) {
    const render::TexelRuns::Run* const runsData = runs.runs.data();
    const uint32_t* const rowStart = runs.rowStart.data();
    const int32_t first = static_cast<int32_t>(sx), last = static_cast<int32_t>(sx + w);
    for (int64_t y = 0; y < h; ++y) {
      // The straight pixels, which the opaque runs (most of a sprite) read.
      render::prefetchRowsAhead(y, h, out, stride, straight + firstTexel, fromStride, count);
      const size_t row = static_cast<size_t>(sy + y);
      render::overRunsOfRow(out + static_cast<size_t>(y) * stride, straight + row * fromStride,
                            texels + row * fromStride, first, last, runsData + rowStart[row],
                            runsData + rowStart[row + 1], blend);
    }
  };
  if (straightRuns) {
    const render::TexelRuns* runs =
        render::TexelRuns::of(*from, render::TextureView{straight, from->width_, from->height_});
    if (runs)
      overRuns(*runs, straight, blendStraight);
    else
      overStraightRows();
    return;
  }
  // A source whose premultiplied copy would first be patched over at least what is read (a
  // sprite's frame pixels, painted anew) is read straight at its first copy of a version. A
  // second copy at that version patches it, so that its rows can become runs.
  if (from->premultipliedValid_ && from->premultipliedVersion_ == from->version_ && from->pending_.area >= w * h &&
      !(from->readStraight_ && from->readStraightVersion_ == from->version_)) {
    from->readStraight_ = true;
    from->readStraightVersion_ = from->version_;
    overStraightRows();
    return;
  }
  const render::TextureView view = render::textureOf(from);
  const render::TexelRuns* runs = render::TexelRuns::of(*from, view);
  if (runs) {
    overRuns(*runs, view.texels, blendOne);
    return;
  }
  // mergeOver on the premultiplied texels, which alone are read: an opaque one gives its straight
  // value back exactly (R G B A bytes back to 0xAARRGGBB).
  overRows(view.texels, [](auto texel) { return render::swapRedBlue(texel); }, blendOne);
}

template <class DrawFn>
void BitmapData::drawOnCpu(const geom::Rectangle* clipRect, const render::PixelClip* reach, const DrawLog::Key* key,
                           const std::shared_ptr<BitmapData>* keySource, DrawFn&& drawFn) {
  if (disposed_ || width_ == 0 || height_ == 0) return;
  if (!replaying_) releaseHolders();
  makeDeferredCopy();
  render::PixelClip clip{0, 0, width_, height_};
  if (clipRect)
    clip = clip.intersect(render::pixelClipOf(clipRect->x, clipRect->y, clipRect->x + clipRect->width,
                                              clipRect->y + clipRect->height));
  // A draw that can reach only part of a large bitmap (a sprite into a camera's buffer) needs
  // the copy right there only: elsewhere it stays as it is, written rectangles still pending.
  if (reach) clip = clip.intersect(*reach);
  if (clip.isEmpty()) return;
  if (key && keptInPlace(*key, *keySource)) return;
  const PixelSpan clipSpan{clip.left, clip.top, clip.right, clip.bottom};
  refillPending(reach ? &clipSpan : nullptr);
  const bool patchReachOnly = reach && premultipliedValid_ && premultipliedVersion_ == version_ && pending_.area > 0;
  if (patchReachOnly)
    patchPremultiplied({clip.left, clip.top, clip.right, clip.bottom});
  else
    premultipliedTexels();
  const bool keepFill = filled_ && filledVersion_ == version_;
  render::Surface surface;
  surface.adopt(width_, height_, std::move(premultiplied_));
  // A source that samples this very bitmap reads its pixels as they were before the call.
  premultipliedValid_ = false;
  std::unique_ptr<render::CpuRenderer> renderer = render::makeCpuRenderer(surface);
  render::RenderState state;
  state.clip = clip;
  drawFn(*renderer, state);
  render::PixelClip touched = renderer->touched().intersect(renderer->bounds());
  std::vector<uint32_t> drawn = surface.release();
  bool anyChange = false;
  for (int32_t y = touched.top; y < touched.bottom; ++y) {
    size_t row = static_cast<size_t>(y) * static_cast<size_t>(width_);
    for (int32_t x = touched.left; x < touched.right; ++x) {
      size_t i = row + static_cast<size_t>(x);
      if (drawn[i] == premultiply(pixels_[i])) continue;
      pixels_[i] = stored(unpremultiply(drawn[i]));
      drawn[i] = premultiply(pixels_[i]);
      anyChange = true;
    }
  }
  premultiplied_ = std::move(drawn);
  premultipliedValid_ = true;
  if (anyChange) {
    changed();
    if (keepFill) {
      filledVersion_ = version_;
      if (!sinceFill_.add({touched.left, touched.top, touched.right, touched.bottom})) sinceFill_.keepBoundsOnly();
    }
  }
  premultipliedVersion_ = version_;
  logDraw(anyChange ? PixelSpan{touched.left, touched.top, touched.right, touched.bottom} : PixelSpan{}, key);
}

void BitmapData::draw(const std::shared_ptr<BitmapData>& source, const geom::Matrix* matrix,
                      const geom::ColorTransform* colorTransform, std::optional<BlendMode> blendMode,
                      const geom::Rectangle* clipRect, bool smoothing) {
  if (!source || source->disposed_) return;
  // Drawn in place of a blended copy, a copy the source is waiting for is read through it.
  source->settleDraws();
  // Moved by whole pixels, unscaled and uncoloured, source-over takes each texel to one pixel: the
  // blended copy gives the same pixels without a renderer (a sprite drawn with a blend mode set).
  const bool wholePixels = !matrix || (matrix->a == 1 && matrix->b == 0 && matrix->c == 0 && matrix->d == 1 &&
                                       std::isfinite(matrix->tx) && std::isfinite(matrix->ty) &&
                                       matrix->tx == std::floor(matrix->tx) && matrix->ty == std::floor(matrix->ty));
  if (wholePixels && source.get() != this && !clipRect && !smoothing &&
      (!colorTransform || colorTransform->isIdentity()) &&
      render::drawnBlendMode(render::blendModeOrNormal(blendMode)) == render::BlendMode::NORMAL) {
    const geom::Rectangle whole(0.0, 0.0, source->width_, source->height_);
    const geom::Point at(matrix ? matrix->tx : 0.0, matrix ? matrix->ty : 0.0);
    copyPixels(source, whole, at, nullptr, nullptr, true);
    return;
  }
  // The pixels whose centres the source's corners enclose, with a pixel to spare; none when the
  // source samples this very bitmap, which then needs its whole copy.
  const render::Affine world = affineOf(matrix);
  std::optional<render::PixelClip> reach;
  if (source.get() != this) {
    const double w = source->width_, h = source->height_;
    const double xs[4] = {world.tx, world.mapX(w, 0), world.mapX(w, h), world.mapX(0, h)};
    const double ys[4] = {world.ty, world.mapY(w, 0), world.mapY(w, h), world.mapY(0, h)};
    const double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const double top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
    if (std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom))
      reach = render::PixelClip{floorIndex(left) - 1, floorIndex(top) - 1, floorIndex(right) + 2, floorIndex(bottom) + 2};
  }
  // What decides the pixels, for drawing the same again in place.
  DrawLog::Key key;
  const bool keyed = reach && drawLog_.complete() && !replaying_;
  if (keyed) {
    const render::ColorAdjust adjust = adjustOf(colorTransform);
    key.source = source;
    key.sourceVersion = source->version_;
    key.how = {3.0, world.a, world.b, world.c, world.d, world.tx, world.ty,
               adjust.mul[0], adjust.mul[1], adjust.mul[2], adjust.mul[3],
               adjust.off[0], adjust.off[1], adjust.off[2], adjust.off[3],
               blendMode ? double(static_cast<int>(*blendMode)) + 1 : 0.0, smoothing ? 1.0 : 0.0,
               clipRect ? 1.0 : 0.0, clipRect ? clipRect->x : 0.0, clipRect ? clipRect->y : 0.0,
               clipRect ? clipRect->width : 0.0, clipRect ? clipRect->height : 0.0};
  }
  drawOnCpu(clipRect, reach ? &*reach : nullptr, keyed ? &key : nullptr, &source,
            [&](render::CpuRenderer& renderer, render::RenderState& state) {
    state.world = world;
    state.color = adjustOf(colorTransform);
    state.blend = render::blendModeOrNormal(blendMode);
    renderer.drawBitmap(state, *source, smoothing);
  });
}

void BitmapData::draw(const std::shared_ptr<DisplayObject>& source, const geom::Matrix* matrix,
                      const geom::ColorTransform* colorTransform, std::optional<BlendMode> blendMode,
                      const geom::Rectangle* clipRect, bool smoothing) {
  if (!source) return;
  drawOnCpu(clipRect, nullptr, nullptr, nullptr, [&](render::CpuRenderer& renderer, render::RenderState& state) {
    state.world = affineOf(matrix);
    state.color = adjustOf(colorTransform);
    state.blend = render::blendModeOrNormal(blendMode);
    state.smoothing = smoothing;
    source->_renderAsRoot(renderer, state);
  });
}

void BitmapData::colorTransform(const geom::Rectangle& rect, const geom::ColorTransform& ct) {
  if (disposed_) return;
  PixelRect r = pixelRectOf(rect, width_, height_);
  if (r.isEmpty()) return;
  writeUnkeyed({r.x0, r.y0, r.x1, r.y1}, [&] {
    for (int32_t y = r.y0; y < r.y1; ++y) {
      uint32_t* row = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
      for (int32_t x = r.x0; x < r.x1; ++x) {
        uint32_t p = row[x];
        uint32_t a = transformedChannel(p >> 24, ct.alphaMultiplier, ct.alphaOffset);
        uint32_t red = transformedChannel(p >> 16 & 0xFF, ct.redMultiplier, ct.redOffset);
        uint32_t green = transformedChannel(p >> 8 & 0xFF, ct.greenMultiplier, ct.greenOffset);
        uint32_t blue = transformedChannel(p & 0xFF, ct.blueMultiplier, ct.blueOffset);
        row[x] = stored(a << 24 | red << 16 | green << 8 | blue);
      }
    }
  });
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
  settle();
  auto copy = runtime::make<BitmapData>(0, 0, transparent_, 0u);
  copy->width_ = width_;
  copy->height_ = height_;
  copy->disposed_ = disposed_;
  copy->pixels_ = pixels_;
  copy->changed();
  return copy;
}

void BitmapData::setPixel(int32_t x, int32_t y, uint32_t color) {
  if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  writeUnkeyed({x, y, x + 1, y + 1}, [&] {
    uint32_t& pixel = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    pixel = stored((pixel & 0xFF000000u) | (color & 0x00FFFFFFu));
  });
}

void BitmapData::setPixel32(int32_t x, int32_t y, uint32_t color) {
  if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  writeUnkeyed({x, y, x + 1, y + 1}, [&] {
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = stored(color);
  });
}

uint32_t BitmapData::getPixel(int32_t x, int32_t y) const { return getPixel32(x, y) & 0x00FFFFFFu; }

uint32_t BitmapData::getPixel32(int32_t x, int32_t y) const {
  if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  settle();
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void BitmapData::dispose() {
  if (disposed_) return;
  dropDeferredCopy();
  beforeWrite();
  letGo(-1);
  disposed_ = true;
  width_ = 0;
  height_ = 0;
  drawLog_.reset();
  decltype(pixels_)().swap(pixels_);
  std::vector<uint32_t>().swap(premultiplied_);
  premultipliedValid_ = false;
  rendererCache().reset();
  cpuCache().reset();
  changed();
}

void BitmapData::_fromImage(const std::shared_ptr<kiln::graphics::Image>& image) {
  if (!image || !image->buffer) return;
  const kiln::graphics::ImageBuffer& buffer = *image->buffer;
  int32_t width = image->width, height = image->height;
  // The image is a window of its buffer at (offsetX, offsetY); nothing outside the buffer is read.
  if (width < 0 || height < 0 || image->offsetX < 0 || image->offsetY < 0 ||
      int64_t(image->offsetX) + width > buffer.width || int64_t(image->offsetY) + height > buffer.height ||
      buffer.data.size() < size_t(buffer.width) * size_t(buffer.height) * 4)
    return;
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* from = buffer.data.data() + (size_t(image->offsetY + y) * size_t(buffer.width) + size_t(image->offsetX)) * 4;
    std::copy(from, from + size_t(width) * 4, rgba.begin() + std::ptrdiff_t(size_t(y) * size_t(width) * 4));
  }
  _fromRGBA(width, height, rgba.data());
}

void BitmapData::_fromRGBA(int32_t width, int32_t height, const uint8_t* rgba) {
  if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE || (!rgba && width * height > 0)) return;
  dropDeferredCopy();
  beforeWrite();
  letGo(-1);
  drawLog_.reset();
  width_ = width;
  height_ = height;
  disposed_ = false;
  pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const uint8_t* p = rgba + 4 * i;
    pixels_[i] = stored(uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]));
  }
  premultipliedValid_ = false;
  changed();
}

uint32_t* BitmapData::_pixelsForWrite() {
  beforeWrite();
  settle();
  drawLog_.lose();
  premultipliedValid_ = false;
  changed();
  return pixels_.data();
}

const std::vector<uint32_t>& BitmapData::premultipliedTexels() const {
  settle();
  premultipliedRead_ = true;
  if (premultipliedValid_ && premultipliedVersion_ == version_) {
    if (pending_.area > 0) patchPendingPremultiplied();
    return premultiplied_;
  }
  dropPendingPremultiplied();
  // Made again after a back end gave it back: this bitmap changes or is read on the CPU too, so
  // the copy stays from now on (it is patched rather than made whole for each change).
  if (releasedPremultiplied_) keepsPremultiplied_ = true;
  premultiplied_.resize(pixels_.size());
  render::premultiplyRun(premultiplied_.data(), pixels_.data(), pixels_.size());
  premultipliedValid_ = true;
  premultipliedVersion_ = version_;
  return premultiplied_;
}

void BitmapData::releasePremultipliedTexels() const {
  if (keepsPremultiplied_) return;
  releasedPremultiplied_ = true;
  dropPendingPremultiplied();
  std::vector<uint32_t>().swap(premultiplied_);
  premultipliedValid_ = false;
}

} // namespace lumo::display
