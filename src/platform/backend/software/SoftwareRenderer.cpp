#include "backend/software/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "render/OpaqueRuns.h"
#include "render/RowPrefetch.h"
#include "render/StateShading.h"
#include "render/TriangleWalk.h"

namespace render {

std::unique_ptr<CpuRenderer> makeCpuRenderer(Surface& surface) {
  return std::make_unique<backend::software::SoftwareRenderer>(surface);
}

} // namespace render

namespace backend::software {

// The pixel maths, sampling and shading of the drawing model.
using namespace render;

namespace {

// Runs fn.template operator()<Mode>() for the drawn form of the mode.
template <class Fn>
void withBlend(BlendMode mode, Fn&& fn) {
  switch (drawnBlendMode(mode)) {
  case BlendMode::ADD: fn.template operator()<BlendMode::ADD>(); break;
  case BlendMode::MULTIPLY: fn.template operator()<BlendMode::MULTIPLY>(); break;
  case BlendMode::SCREEN: fn.template operator()<BlendMode::SCREEN>(); break;
  default: fn.template operator()<BlendMode::NORMAL>(); break;
  }
}

// Unchanged texels (hasTransform false, or no colour and alpha 1) draw the same bytes as the
// general formula gives: alpha 255 replaces, alpha 0 leaves the pixel.
bool isPlain(const Shading& s) { return s.passThrough || (!s.colored && s.alpha == 1.0f); }

template <BlendMode Mode>
inline void compose(uint32_t& pixel, const Colour& source) {
  if constexpr (Mode == BlendMode::NORMAL)
    pixel = overNormal(vecOf(source), pixel);
  else
    pixel = store(blend<Mode>(source, load(pixel)));
}

inline void composePlainNormal(uint32_t& pixel, uint32_t texel) {
  uint32_t a = texel >> 24;
  if (a - 1u < 254u) {  // translucent
    pixel = overNormal(loadVec(texel), pixel);
    return;
  }
  // Opaque or transparent without a branch: sprites change between the two at every edge.
  pixel = a != 0 ? texel : pixel;
}

// The frame rows [y0, y1) of a plain source-over whose pixel columns from x0 on take texel
// columns first, first + 1, … last − 1, each texel row drawn from its runs; with consecutiveRows
// the rows take texel rows rows.at(y0) on, one after another. Everything lives in locals and
// arguments: stores into the frame could alias fields, which would then be read again for every row.
void overRowsFromRuns(uint32_t* frame, size_t stride, int32_t x0, int32_t y0, int32_t y1, int32_t first, int32_t last,
                      const AxisTexels rows, bool consecutiveRows, const TextureView t, const TexelRuns& runs,
                      bool clearFirst, uint32_t clearColour) {
  const TexelRuns::Run* runsData = runs.runs.data();
  const uint32_t* rowStart = runs.rowStart.data();
  const int32_t firstRow = rows.at(y0);
  for (int32_t y = y0; y < y1; ++y) {
    const int32_t texelRow = consecutiveRows ? firstRow + (y - y0) : rows.at(y);
    const uint32_t* source = t.texels + static_cast<size_t>(texelRow) * static_cast<size_t>(t.width);
    uint32_t* row = frame + static_cast<size_t>(y) * stride;
    if (clearFirst) fillRun(row, clearColour, stride);
    overRunsOfRow(row + x0, source, source, first, last, runsData + rowStart[texelRow], runsData + rowStart[texelRow + 1],
                  [](uint32_t& pixel, uint32_t texel) { pixel = overNormal(loadVec(texel), pixel); });
  }
}

template <BlendMode Mode, bool Smooth>
void texturedSpan(uint32_t* row, int32_t y, int32_t x0, int32_t x1, const SoftwareRenderer::TexturedDraw& d) {
  const Affine& inv = d.windowToLocal;
  double cy = y + 0.5;
  double rowU = inv.c * cy + inv.tx;
  double rowV = inv.d * cy + inv.ty;
  bool plainNormal = Mode == BlendMode::NORMAL && !Smooth && isPlain(d.shading);
  for (int32_t x = x0; x < x1; ++x) {
    double cx = x + 0.5;
    double sx = d.originX + (inv.a * cx + rowU);
    double sy = d.originY + (inv.b * cx + rowV);
    if constexpr (Smooth) {
      compose<Mode>(row[x], shade(sampleLinear(d.texture, sx, sy, d.repeat), d.shading));
    } else {
      uint32_t texel = sampleNearest(d.texture, sx, sy, d.repeat);
      if (plainNormal)
        composePlainNormal(row[x], texel);
      else
        compose<Mode>(row[x], shade(load(texel), d.shading));
    }
  }
}

// Pixels x0…x1 − 1 of a frame row from the texels at their columns, shaded and composed. A
// magnified bitmap gives the same texel to neighbouring pixels: it is shaded once for them.
template <BlendMode Mode>
void shadedRow(uint32_t* row, const uint32_t* source, const int32_t* columns, int32_t x0, int32_t x1,
               const Shading& shading) {
  uint32_t shadedTexel = source[columns[0]];
  Colour shaded = shade(load(shadedTexel), shading);
  for (int32_t x = x0; x < x1; ++x) {
    const uint32_t texel = source[columns[x - x0]];
    if (texel != shadedTexel) shaded = shade(load(shadedTexel = texel), shading);
    compose<Mode>(row[x], shaded);
  }
}

void solidSpan(uint32_t* row, int32_t x0, int32_t x1, const Colour& source, BlendMode mode) {
  if (mode == BlendMode::NORMAL && source.a == 1.0f) {
    if (x1 > x0) fillRun(row + x0, store(source), static_cast<size_t>(x1 - x0));
    return;
  }
  withBlend(mode, [&]<BlendMode Mode>() {
    for (int32_t x = x0; x < x1; ++x) compose<Mode>(row[x], source);
  });
}

} // namespace

PixelClip SoftwareRenderer::bounds() const { return {0, 0, surface_.width(), surface_.height()}; }

void SoftwareRenderer::beginFrame(int32_t width, int32_t height, uint32_t backgroundRgb) {
  if (surface_.width() != width || surface_.height() != height) surface_.resize(width, height);
  clearColour_ = packRGBA(backgroundRgb >> 16 & 0xFF, backgroundRgb >> 8 & 0xFF, backgroundRgb & 0xFF, 255);
  clearPending_ = true;
}

void SoftwareRenderer::drawTexturedRectangle(const Affine& toWindow, double width, double height,
                                             const TexturedDraw& draw, const PixelClip& clip) {
  if (!(width > 0) || !(height > 0) || !(draw.texture.texels || draw.straight)) return;
  PixelClip area = clip.intersect(bounds());
  if (area.isEmpty()) return;
  const bool alignedBothWays = toWindow.axisAligned() && draw.windowToLocal.axisAligned();
  if (draw.smooth && alignedBothWays && draw.texture.texels) {
    PixelClip pixels;
    if (alignedPixels(toWindow, width, height, area, pixels)) drawSmoothAligned(pixels, draw);
    return;
  }
  if (!toWindow.axisAligned() || draw.smooth || draw.repeat) {
    double corners[8] = {toWindow.tx,
                         toWindow.ty,
                         toWindow.mapX(width, 0),
                         toWindow.mapY(width, 0),
                         toWindow.mapX(width, height),
                         toWindow.mapY(width, height),
                         toWindow.mapX(0, height),
                         toWindow.mapY(0, height)};
    rasterizer_.clear();
    rasterizer_.addContour(corners, 4);
    drawTexturedSpans(FillRule::NON_ZERO, draw, area);
    return;
  }
  PixelClip pixels;
  if (alignedPixels(toWindow, width, height, area, pixels)) drawNearestAligned(pixels, draw);
}

// Axis-aligned and nearest: the same pixels and texels, with the texel column of each pixel
// column worked out once.
void SoftwareRenderer::drawNearestAligned(const PixelClip& pixels, const TexturedDraw& draw) {
  const int32_t x0 = pixels.left, x1 = pixels.right, y0 = pixels.top, y1 = pixels.bottom;
  const Affine& inv = draw.windowToLocal;
  // The general path's expressions, with b and c zero (so b × 0.5 and c × 0.5 add nothing).
  const AxisTexels columns{draw.originX, inv.a, inv.c * 0.5 + inv.tx, draw.texture.width};
  const AxisTexels rows{draw.originY, inv.d, inv.ty, draw.texture.height};
  const int32_t firstColumn = columns.at(x0);
  // Texel columns one apart (rows are runs of the texture) or two apart (a bitmap at half its
  // size: a camera's buffer twice the window's size) are read in place, four at a time; any other
  // row is gathered first.
  const bool consecutive = columns.consecutive(x0, x1);
  const bool strided = consecutive || (columns.at(x0 + 1) - firstColumn == 2 && columns.evenlyApart(x0, x1, 2));
  const TextureView& t = draw.texture;
  bool plain = isPlain(draw.shading);
  const size_t span = static_cast<size_t>(x1 - x0);
  // Over the whole frame the clear goes row by row, each row just before it is drawn.
  const bool clearRows = clearPending_ && x0 == 0 && y0 == 0 && x1 == surface_.width() && y1 == surface_.height();
  if (!clearRows) flushClear();
  clearPending_ = false;
  const uint32_t clearColour = clearColour_;
  if (drawnBlendMode(draw.blend) == BlendMode::NORMAL && plain && consecutive && draw.runs) {
    overRowsFromRuns(surface_.row(0), static_cast<size_t>(surface_.width()), x0, y0, y1, firstColumn,
                     firstColumn + static_cast<int32_t>(span), rows, rows.consecutive(y0, y1), t, *draw.runs,
                     clearRows, clearColour);
    return;
  }
  columnTexels_.resize(span);
  for (int32_t x = x0; x < x1; ++x) columnTexels_[static_cast<size_t>(x - x0)] = columns.at(x);
  drawNearestRows(draw, {x0, x1, y0, y1, consecutive ? 1 : 2, strided, clearRows}, rows);
}

void SoftwareRenderer::drawNearestRows(const TexturedDraw& draw, const NearestRows& pixels, const AxisTexels& rows) {
  const int32_t x0 = pixels.x0, x1 = pixels.x1, y0 = pixels.y0, y1 = pixels.y1;
  const bool strided = pixels.strided, clearRows = pixels.clearRows;
  const bool consecutive = strided && pixels.step == 1;
  const TextureView& t = draw.texture;
  const bool plain = isPlain(draw.shading);
  const size_t span = static_cast<size_t>(x1 - x0);
  const uint32_t clearColour = clearColour_;
  const int32_t* texelColumns = columnTexels_.data();
  if (!strided) gatheredTexels_.resize(span);
  uint32_t* const gathered = gatheredTexels_.data();
  const uint32_t* const texelRows = draw.straight ? draw.straight : t.texels;
  const size_t rowTexels = strided ? span * static_cast<size_t>(pixels.step) : 0;  // read of each texel row
  // Source-over of one frame row from its texel row, read as its columns lie; a row of a frame
  // whose clear waits is written once, as the clear and then the draw would leave it.
  auto overRow = [&](uint32_t* out, const uint32_t* source, auto&& opaque, auto&& translucent) {
    auto run = [&]<size_t Step>(const uint32_t* texels) {
      if (clearRows)
        overRunOnto<Step>(out, texels, span, clearColour, opaque, translucent);
      else
        overRun<Step>(out, texels, span, opaque, translucent);
    };
    if (consecutive) {
      run.template operator()<1>(source + texelColumns[0]);
    } else if (strided) {
      run.template operator()<2>(source + texelColumns[0]);
    } else {
      for (size_t i = 0; i < span; ++i) gathered[i] = source[texelColumns[i]];
      run.template operator()<1>(gathered);
    }
  };
  withBlend(draw.blend, [&]<BlendMode Mode>() {
    for (int32_t y = y0; y < y1; ++y) {
      const size_t rowOffset = static_cast<size_t>(rows.at(y)) * static_cast<size_t>(t.width);
      // A large bitmap's rows are pages apart: the texels a few rows below are asked for now.
      if (y + kPrefetchRowsAhead < y1 && rowTexels >= kPrefetchFromWidth)
        prefetchRow(texelRows + static_cast<size_t>(rows.at(y + static_cast<int32_t>(kPrefetchRowsAhead))) *
                                    static_cast<size_t>(t.width) + static_cast<size_t>(texelColumns[0]),
                    rowTexels);
      uint32_t* row = surface_.row(y);
      if (draw.straight) {  // plain and NORMAL
        overRow(row + x0, draw.straight + rowOffset, [](auto argb) { return swapRedBlue(argb); },
                [](uint32_t& pixel, uint32_t argb) { pixel = overNormal(loadVec(premultiply(argb)), pixel); });
        continue;
      }
      const uint32_t* source = t.texels + rowOffset;
      if (Mode == BlendMode::NORMAL && plain) {
        overRow(row + x0, source, [](auto texel) { return texel; },
                [](uint32_t& pixel, uint32_t texel) { pixel = overNormal(loadVec(texel), pixel); });
      } else {
        if (clearRows) fillRun(row, clearColour, static_cast<size_t>(surface_.width()));
        shadedRow<Mode>(row, source, texelColumns, x0, x1, draw.shading);
      }
    }
  });
}

bool SoftwareRenderer::alignedPixels(const Affine& toWindow, double width, double height, const PixelClip& area,
                                     PixelClip& pixels) {
  // The pixels whose centres the rasterizer finds inside the rectangle, when it is axis-aligned.
  double left = toWindow.tx, right = toWindow.a * width + toWindow.tx;
  double top = toWindow.ty, bottom = toWindow.d * height + toWindow.ty;
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) return false;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  pixels.left = firstCentreAtOrAfter(left, area.left, area.right);
  pixels.right = firstCentreAtOrAfter(right, area.left, area.right);
  pixels.top = firstCentreAtOrAfter(top, area.top, area.bottom);
  pixels.bottom = firstCentreAtOrAfter(bottom, area.top, area.bottom);
  if (pixels.right <= pixels.left || pixels.bottom <= pixels.top) return false;
  touch(pixels.top, pixels.left, pixels.right);
  touch(pixels.bottom - 1, pixels.left, pixels.right);
  return true;
}

void SoftwareRenderer::drawSmoothAligned(const PixelClip& pixels, const TexturedDraw& draw) {
  flushClear();
  // With no rotation or skew a column's texel point does not change from row to row, nor a row's
  // from column to column, so sampleLinear's steps split: the texel pair and fraction of each
  // column and of each row are found once, and the blend across a texel row pair serves every
  // frame row between the same two texel rows (a magnified bitmap has many). Same arithmetic,
  // same order, so the same pixels as texturedSpan.
  const Affine& inv = draw.windowToLocal;
  const TextureView& t = draw.texture;
  const size_t span = static_cast<size_t>(pixels.right - pixels.left);
  const double rowU = inv.c * (pixels.top + 0.5) + inv.tx;
  smoothColumns_.resize(span);
  for (size_t i = 0; i < span; ++i) {
    const double x = draw.originX + (inv.a * (pixels.left + static_cast<int32_t>(i) + 0.5) + rowU) - 0.5;
    const double floored = std::floor(x);
    smoothColumns_[i] = {texelIndex(floored, t.width, draw.repeat), texelIndex(floored + 1, t.width, draw.repeat),
                         static_cast<float>(x - floored)};
  }
  aboveRow_.resize(span);
  belowRow_.resize(span);
  // lerp's steps on four lanes at once.
  auto lerpVec = [](Vec4 a, Vec4 b, float f) { return a * (1.0f - f) + b * f; };
  auto blendAcross = [&](int32_t texelRow, std::vector<Vec4>& out) {
    const uint32_t* texels = t.texels + static_cast<size_t>(texelRow) * static_cast<size_t>(t.width);
    for (size_t i = 0; i < span; ++i)
      out[i] = lerpVec(loadVec(texels[smoothColumns_[i].first]), loadVec(texels[smoothColumns_[i].second]),
                       smoothColumns_[i].fraction);
  };
  // shade leaves a texel as it is then (a transparent one is zero in every channel).
  const bool plain = isPlain(draw.shading);
  const double columnV = inv.b * (pixels.left + 0.5);
  int32_t above = -1, below = -1;
  withBlend(draw.blend, [&]<BlendMode Mode>() {
    for (int32_t y = pixels.top; y < pixels.bottom; ++y) {
      const double v = draw.originY + (columnV + (inv.d * (y + 0.5) + inv.ty)) - 0.5;
      const double floored = std::floor(v);
      const float fraction = static_cast<float>(v - floored);
      const int32_t rowAbove = texelIndex(floored, t.height, draw.repeat);
      const int32_t rowBelow = texelIndex(floored + 1, t.height, draw.repeat);
      if (rowAbove != above) blendAcross(above = rowAbove, aboveRow_);
      if (rowBelow != below) blendAcross(below = rowBelow, belowRow_);
      uint32_t* row = surface_.row(y) + pixels.left;
      if (Mode == BlendMode::NORMAL && plain) {
        for (size_t i = 0; i < span; ++i) row[i] = overNormal(lerpVec(aboveRow_[i], belowRow_[i], fraction), row[i]);
        continue;
      }
      for (size_t i = 0; i < span; ++i) {
        const Vec4 sampled = lerpVec(aboveRow_[i], belowRow_[i], fraction);
        compose<Mode>(row[i], shade({sampled[0], sampled[1], sampled[2], sampled[3]}, draw.shading));
      }
    }
  });
}

void SoftwareRenderer::drawTexturedSpans(FillRule rule, const TexturedDraw& draw, const PixelClip& clip) {
  if (!draw.texture.texels) return;
  flushClear();
  withBlend(draw.blend, [&]<BlendMode Mode>() {
    rasterizer_.forEachSpan(rule, clip, [&](int32_t y, int32_t x0, int32_t x1) {
      touch(y, x0, x1);
      if (draw.smooth)
        texturedSpan<Mode, true>(surface_.row(y), y, x0, x1, draw);
      else
        texturedSpan<Mode, false>(surface_.row(y), y, x0, x1, draw);
    });
  });
}

void SoftwareRenderer::fillSolidSpans(FillRule rule, const Colour& source, BlendMode blend, const PixelClip& clip) {
  BlendMode mode = render::drawnBlendMode(blend);
  if (clearPending_ && mode == BlendMode::NORMAL && source.a == 1.0f && clip == bounds() &&
      rasterizer_.covers(rule, bounds())) {
    clearColour_ = store(source);  // what the fill would leave in every pixel
    touch(0, 0, surface_.width());
    touch(surface_.height() - 1, 0, surface_.width());
    return;
  }
  flushClear();
  rasterizer_.forEachSpan(rule, clip,
                          [&](int32_t y, int32_t x0, int32_t x1) {
                            touch(y, x0, x1);
                            solidSpan(surface_.row(y), x0, x1, source, mode);
                          });
}

void SoftwareRenderer::addWindowContour(const Affine& world, const double* xy, size_t count) {
  windowPoints_.resize(2 * count);
  for (size_t i = 0; i < count; ++i) {
    windowPoints_[2 * i] = world.mapX(xy[2 * i], xy[2 * i + 1]);
    windowPoints_[2 * i + 1] = world.mapY(xy[2 * i], xy[2 * i + 1]);
  }
  rasterizer_.addContour(windowPoints_.data(), count);
}

void SoftwareRenderer::fillWithPaint(FillRule rule, const RenderState& state, const render::Paint& paint) {
  PixelClip clip = state.clip.intersect(bounds());
  if (paint.kind == render::Paint::Kind::SOLID) {
    if (!(paint.alpha > 0)) return;  // an alpha-0 fill leaves the pixels as they are
    Colour source = solidColour(paint.rgb, paint.alpha, state);
    fillSolidSpans(rule, source, state.blend, clip);
    return;
  }
  TexturedDraw draw;
  draw.texture = textureOf(paint.bitmap.get());
  draw.smooth = paint.smooth || state.smoothing;
  draw.repeat = paint.repeat;
  draw.windowToLocal = paint.matrix.then(state.world).inverse();
  draw.shading = bitmapShading(state);
  draw.blend = state.blend;
  drawTexturedSpans(rule, draw, clip);
}

void SoftwareRenderer::drawBitmap(const RenderState& state, const Texture& bitmap, bool smoothing) {
  TexturedDraw draw;
  draw.smooth = smoothing || state.smoothing;
  draw.windowToLocal = state.world.inverse();
  draw.shading = bitmapShading(state);
  draw.blend = state.blend;
  const uint32_t* straight = bitmap.straightTexelsWhileStale();
  if (straight && !draw.smooth && drawnBlendMode(draw.blend) == BlendMode::NORMAL && isPlain(draw.shading) &&
      state.world.axisAligned() && bitmap.textureWidth() > 0 && bitmap.textureHeight() > 0) {
    draw.straight = straight;
    draw.texture = {nullptr, bitmap.textureWidth(), bitmap.textureHeight()};
    drawTexturedRectangle(state.world, draw.texture.width, draw.texture.height, draw, state.clip);
    return;
  }
  draw.texture = textureOf(&bitmap);
  if (!draw.texture.texels) return;
  draw.runs = TexelRuns::of(bitmap, draw.texture);
  drawTexturedRectangle(state.world, draw.texture.width, draw.texture.height, draw, state.clip);
}

std::optional<SoftwareRenderer::PlainFrame> SoftwareRenderer::plainFrame(const RenderState& state, const Texture& bitmap,
                                                                        bool smoothing, int32_t width, int32_t height,
                                                                        uint32_t backgroundRgb) {
  const Affine& m = state.world;
  if (smoothing || state.smoothing || drawnBlendMode(state.blend) != BlendMode::NORMAL ||
      !isPlain(bitmapShading(state)) || m.a != 1 || m.b != 0 || m.c != 0 || m.d != 1)
    return std::nullopt;
  // Moved by whole pixels, left and up only, within a bitmap that reaches past every edge.
  const PixelClip whole{0, 0, width, height};
  const double left = -m.tx, top = -m.ty;
  if (!(left >= 0 && top >= 0 && left + width <= bitmap.textureWidth() && top + height <= bitmap.textureHeight()) ||
      left != std::floor(left) || top != std::floor(top) || !(state.clip.intersect(whole) == whole))
    return std::nullopt;
  PlainFrame frame;
  frame.stride = static_cast<size_t>(bitmap.textureWidth());
  frame.straight = true;
  frame.texels = bitmap.straightTexelsWhileStale();
  if (!frame.texels) {
    frame.straight = false;
    frame.texels = textureOf(&bitmap).texels;
    if (!frame.texels) return std::nullopt;
  }
  frame.texels += static_cast<size_t>(top) * frame.stride + static_cast<size_t>(left);
  frame.clear = packRGBA(backgroundRgb >> 16 & 0xFF, backgroundRgb >> 8 & 0xFF, backgroundRgb & 0xFF, 255);
  return frame;
}

void SoftwareRenderer::writePlainRow(const PlainFrame& frame, int32_t x, int32_t y, int32_t count, uint32_t* out) {
  // drawNearestRows's arithmetic onto the cleared row, and then red and blue in place.
  const uint32_t* in = frame.texels + static_cast<size_t>(y) * frame.stride + static_cast<size_t>(x);
  const uint32_t clear = frame.clear;
  const size_t n = static_cast<size_t>(count);
  if (frame.straight)
    overRunOnto(out, in, n, swapRedBlue(clear), [](auto argb) { return argb; },
                [clear](uint32_t& pixel, uint32_t argb) { pixel = swapRedBlue(overNormal(loadVec(premultiply(argb)), clear)); });
  else
    overRunOnto(out, in, n, swapRedBlue(clear), [](auto texel) { return swapRedBlue(texel); },
                [clear](uint32_t& pixel, uint32_t texel) { pixel = swapRedBlue(overNormal(loadVec(texel), clear)); });
}

void SoftwareRenderer::fillPath(const RenderState& state, const render::PathFill& path) {
  rasterizer_.clear();
  size_t start = 0;
  size_t total = path.points.size() / 2;
  for (uint32_t end : path.contourEnds) {
    size_t stop = std::min<size_t>(end, total);
    if (stop > start) addWindowContour(state.world, path.points.data() + 2 * start, stop - start);
    start = stop;
  }
  fillWithPaint(path.rule, state, path.paint);
}

void SoftwareRenderer::drawQuads(const RenderState& state, const render::QuadBatch& batch) {
  TexturedDraw draw;
  draw.smooth = batch.smooth;
  draw.blend = state.blend;
  draw.shading.passThrough = !batch.hasTransform;
  draw.shading.colored = batch.hasColorTransform;
  float ownerAlpha = static_cast<float>(state.alpha);
  batch.forEachRun([&](uint32_t, const render::Texture& bitmap, const render::Quad* quads, size_t count) {
    draw.texture = textureOf(&bitmap);
    if (!draw.texture.texels) return;
    draw.runs = TexelRuns::of(bitmap, draw.texture);
    for (const render::Quad* quad = quads; quad != quads + count; ++quad) {
      Affine full = quad->matrix.then(state.world);
      draw.windowToLocal = full.inverse();
      if (draw.windowToLocal.determinant() == 0) continue;
      draw.originX = quad->x;
      draw.originY = quad->y;
      draw.shading.alpha = ownerAlpha * quad->alpha;
      if (batch.hasColorTransform) {
        for (int i = 0; i < 3; ++i) draw.shading.mul[i] = quad->multiplier[i];
        draw.shading.mul[3] = 1.0f;
        for (int i = 0; i < 4; ++i) draw.shading.off[i] = quad->offset[i] / 255.0f;
      }
      drawTexturedRectangle(full, quad->width, quad->height, draw, state.clip);
    }
  });
}

void SoftwareRenderer::drawTriangles(const RenderState& state, const render::TriangleBatch& batch) {
  PixelClip clip = state.clip.intersect(bounds());
  const render::Paint& paint = batch.paint;
  bool solid = paint.kind == render::Paint::Kind::SOLID;
  if (solid && !(paint.alpha > 0)) return;
  Colour source = solid ? solidColour(paint.rgb, paint.alpha, state) : Colour{};
  TexturedDraw draw;
  if (!solid) {
    draw.texture = textureOf(paint.bitmap.get());
    if (!draw.texture.texels) return;
    draw.smooth = paint.smooth || state.smoothing;
    draw.repeat = paint.repeat;
    draw.shading = bitmapShading(state);
    draw.blend = state.blend;
  }
  Affine paintToWindowInverse = paint.matrix.then(state.world).inverse();
  forEachTriangle(batch, state.world, draw.texture.width, draw.texture.height,
                  [&](const double window[6], const double* texels) {
    rasterizer_.clear();
    rasterizer_.addContour(window, 3);
    if (solid) {
      fillSolidSpans(FillRule::NON_ZERO, source, state.blend, clip);
      return;
    }
    if (texels) {
      if (!triangleWindowToTexels(window, texels, draw.windowToLocal)) return;
    } else {
      draw.windowToLocal = paintToWindowInverse;
    }
    drawTexturedSpans(FillRule::NON_ZERO, draw, clip);
  });
}

} // namespace backend::software
