/*
 * Redraws as little of a frame as it can. Bitmap draws are only noted at first; a draw of another
 * kind has the noted ones drawn, and from then on everything goes straight to the software
 * renderer. For a frame of bitmaps alone, endFrame compares the notes with the last frame's, then
 * leaves the pixels to writeRow, draws everything, or redraws the merged changed areas. The
 * surface carries pixels from frame to frame, so surfaceBehind_ has to record when they are not
 * the last frame's.
 */
#include "backend/software/IncrementalRenderer.h"

#include <algorithm>
#include <cmath>

#include "render/OpaqueRuns.h"
#include "render/PixelMath.h"

namespace backend::software {

using render::PixelClip;
using render::RenderState;

namespace {

// Past this many areas, or this share of the frame, one draw of the whole frame costs less.
constexpr size_t kMostAreas = 16;
constexpr int64_t kMostAreaPercent = 60;

int64_t areaOf(const PixelClip& c) { return int64_t(c.right - c.left) * int64_t(c.bottom - c.top); }

PixelClip unionOf(const PixelClip& x, const PixelClip& y) {
  return {std::min(x.left, y.left), std::min(x.top, y.top), std::max(x.right, y.right), std::max(x.bottom, y.bottom)};
}

// Edges that only meet count: columns 0 to 10 and 10 to 20 become one area.
bool touches(const PixelClip& x, const PixelClip& y) {
  return x.left <= y.right && y.left <= x.right && x.top <= y.bottom && y.top <= x.bottom;
}

// Areas that overlap or meet become one, until none do.
void mergeAreas(std::vector<PixelClip>& areas) {
  for (bool merged = true; merged;) {
    merged = false;
    // A grown area can reach ones already passed, so the search starts over after each merge.
    for (size_t i = 0; i < areas.size() && !merged; ++i)
      for (size_t j = i + 1; j < areas.size(); ++j)
        if (touches(areas[i], areas[j])) {
          areas[i] = unionOf(areas[i], areas[j]);
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
}

} // namespace

void IncrementalRenderer::beginFrame(int32_t width, int32_t height, uint32_t backgroundRgb) {
  // The top byte is masked off so that it cannot make two equal backgrounds compare as different.
  frame_ = {width, height, backgroundRgb & 0xFFFFFFu};
  drawingWhole_ = false;
  draws_.clear();
}

void IncrementalRenderer::drawBitmap(const RenderState& state, const render::Texture& bitmap, bool smoothing) {
  if (drawingWhole_) {
    whole_.drawBitmap(state, bitmap, smoothing);
    return;
  }
  // The version first: reading it settles the bitmap, size included.
  const uint32_t version = bitmap.textureVersion();
  // Nothing is drawn yet: the bitmap must live until endFrame, which reads it again through this
  // pointer.
  draws_.push_back({state, &bitmap, bitmap.textureSerial(), version, bitmap.textureWidth(), bitmap.textureHeight(),
                    smoothing});
}

void IncrementalRenderer::fillPath(const RenderState& state, const render::PathFill& path) {
  drawWhole();
  whole_.fillPath(state, path);
}

void IncrementalRenderer::drawQuads(const RenderState& state, const render::QuadBatch& batch) {
  drawWhole();
  whole_.drawQuads(state, batch);
}

void IncrementalRenderer::drawTriangles(const RenderState& state, const render::TriangleBatch& batch) {
  drawWhole();
  whole_.drawTriangles(state, batch);
}

void IncrementalRenderer::drawWhole() {
  if (drawingWhole_) return;
  drawingWhole_ = true;
  beginWholeWithDraws();
  draws_.clear();
}

void IncrementalRenderer::beginWholeWithDraws() {
  whole_.beginFrame(frame_.width, frame_.height, frame_.background);
  for (const BitmapDraw& draw : draws_) whole_.drawBitmap(draw.state, *draw.texture, draw.smoothing);
}

void IncrementalRenderer::endFrame() {
  changed_.assign(1, bounds());
  plain_.reset();
  if (drawingWhole_) {
    whole_.endFrame();
    lastValid_ = false;  // a frame with other draws than bitmaps' is not kept
    surfaceBehind_ = false;
    return;
  }
  if (lastValid_ && frame_.width == lastFrame_.width && frame_.height == lastFrame_.height &&
      frame_.background == lastFrame_.background && draws_.size() == last_.size()) {
    changed_.clear();
    for (size_t i = 0; i < draws_.size(); ++i) addChanges(draws_[i], last_[i]);
    if (!fewAndSmall(changed_)) changed_.assign(1, bounds());
  }
  if (throughRows_ && !draws_.empty())
    plain_ = SoftwareRenderer::plainFrame(draws_[0].state, *draws_[0].texture, draws_[0].smoothing, frame_.width,
                                          frame_.height, frame_.background);
  if (plain_ && !drawOverPlain()) plain_.reset();
  if (plain_) {
    surfaceBehind_ = true;
  } else if (surfaceBehind_ || (changed_.size() == 1 && changed_[0] == bounds())) {
    // Separate areas would leave pixels of an older frame around them here, so a surface left
    // behind is drawn whole.
    changed_.assign(1, bounds());
    beginWholeWithDraws();
    whole_.endFrame();
    surfaceBehind_ = false;
  } else {
    redrawAreas(changed_);
  }
  lastFrame_ = frame_;
  lastValid_ = true;
  // The kept notes' texture pointers may be stale by the next frame; addChanges reads only sizes,
  // state and numbers from them.
  std::swap(draws_, last_);
}

bool IncrementalRenderer::drawOverPlain() {
  drawnOver_.clear();
  for (size_t i = 1; i < draws_.size(); ++i) {
    const PixelClip reach = reachOf(draws_[i], {0, 0, draws_[i].width, draws_[i].height});
    if (!reach.isEmpty()) drawnOver_.push_back(reach);
  }
  if (!fewAndSmall(drawnOver_)) return false;
  // No beginFrame of the software renderer comes before this redraw, so the size is settled here.
  if (surface_.width() != frame_.width || surface_.height() != frame_.height) surface_.resize(frame_.width, frame_.height);
  redrawAreas(drawnOver_);
  return true;
}

void IncrementalRenderer::writeRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const {
  if (!plain_) {
    render::swapRedBlueRun(out, surface_.row(y) + x, static_cast<size_t>(count));
    return;
  }
  SoftwareRenderer::writePlainRow(*plain_, x, y, count, out);
  // What is drawn over the bitmap (a cursor) is small: written again from the surface.
  for (const PixelClip& area : drawnOver_) {
    // The part of the asked run inside the area: for x 10, count 20 and an area from 25 to 40,
    // pixels 25 to 29 go to out + 15.
    const int32_t from = std::max(x, area.left), to = std::min(x + count, area.right);
    if (y >= area.top && y < area.bottom && from < to)
      render::swapRedBlueRun(out + (from - x), surface_.row(y) + from, static_cast<size_t>(to - from));
  }
}

bool IncrementalRenderer::fewAndSmall(std::vector<PixelClip>& areas) const {
  mergeAreas(areas);
  // In a frame of 100 by 100, areas totalling 6000 pixels still pass and 6001 do not; a merged
  // area counts with the gaps its union takes in.
  int64_t total = 0;
  for (const PixelClip& area : areas) total += areaOf(area);
  return areas.size() <= kMostAreas && total * 100 <= areaOf(bounds()) * kMostAreaPercent;
}

void IncrementalRenderer::addChanges(const BitmapDraw& now, const BitmapDraw& before) {
  const PixelClip all{0, 0, now.width, now.height};
  if (now.serial != before.serial || now.width != before.width || now.height != before.height ||
      now.smoothing != before.smoothing || now.state != before.state) {
    // The old place counts too: what lay beneath the bitmap there has to show again.
    addArea(before, {0, 0, before.width, before.height});
    addArea(now, all);
    return;
  }
  // Asked even when the version is the same: the first question starts the texture's journal.
  texelAreas_.clear();
  if (!now.texture->changesSince(before.version, texelAreas_)) {
    addArea(now, all);
    return;
  }
  for (const PixelClip& texels : texelAreas_) addArea(now, texels);
}

void IncrementalRenderer::addArea(const BitmapDraw& draw, const PixelClip& texels) {
  const PixelClip reach = reachOf(draw, texels);
  if (!reach.isEmpty()) changed_.push_back(reach);
}

// The window pixels a draw's texels can reach: a texel more on each side for smoothing, a pixel
// more for rounding.
PixelClip IncrementalRenderer::reachOf(const BitmapDraw& draw, const PixelClip& texels) const {
  // Left to go on, an empty area would be widened by the texel margins into a real one.
  if (texels.isEmpty()) return {};
  const render::Affine& m = draw.state.world;
  // At scale 2 moved by 5, texels 10 to 20 are taken as 9 to 21 and map to 23 to 47; the pixel
  // margin below makes that 22 to 48.
  const double xs[2] = {double(texels.left) - 1, double(texels.right) + 1};
  const double ys[2] = {double(texels.top) - 1, double(texels.bottom) + 1};
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (double x : xs)
    for (double y : ys) {
      left = std::min(left, m.mapX(x, y));
      right = std::max(right, m.mapX(x, y));
      top = std::min(top, m.mapY(x, y));
      bottom = std::max(bottom, m.mapY(x, y));
    }
  PixelClip reach = bounds();
  if (std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom)) {
    const PixelClip limit = bounds();
    // Clamped as doubles before the conversion, since a far-off position would not fit an int32_t.
    auto clamp = [](double v, int32_t low, int32_t high) {
      return static_cast<int32_t>(std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
    };
    reach = {clamp(std::floor(left) - 1, limit.left, limit.right), clamp(std::floor(top) - 1, limit.top, limit.bottom),
             clamp(std::ceil(right) + 1, limit.left, limit.right), clamp(std::ceil(bottom) + 1, limit.top, limit.bottom)};
  }
  return reach.intersect(draw.state.clip);
}

void IncrementalRenderer::redrawAreas(const std::vector<PixelClip>& areas) {
  const uint32_t clear =
      render::packRGBA(frame_.background >> 16 & 0xFF, frame_.background >> 8 & 0xFF, frame_.background & 0xFF, 255);
  for (const PixelClip& area : areas) {
    // The areas lie within the frame, as reachOf made them, which these row writes need. The fill
    // comes first because translucent bitmaps would otherwise blend with the last frame's pixels.
    for (int32_t y = area.top; y < area.bottom; ++y)
      render::fillRun(surface_.row(y) + area.left, clear, static_cast<size_t>(area.right - area.left));
    // Unchanged bitmaps are drawn again too, in their order, as the fill removed them. The
    // software renderer's beginFrame is not called: it would set a clear of the entire surface
    // waiting.
    for (const BitmapDraw& draw : draws_) {
      RenderState state = draw.state;
      state.clip = state.clip.intersect(area);
      if (!state.clip.isEmpty()) whole_.drawBitmap(state, *draw.texture, draw.smoothing);
    }
  }
  whole_.endFrame();
}

} // namespace backend::software
