/*
 * Edits and reads a bitmap through store_, which holds the pixels. Rectangles and points with
 * fractions are floored to whole pixels and clipped, then handed to the store as a fill, copy,
 * write or draw. A bitmap source is drawn either as a blended copy or through the CPU renderer; in
 * the second case the call may be recorded as a key of numbers, from which replayDraw makes the
 * same draw again. A disposed bitmap ignores fills, copies, draws and pixel writes, and its pixels
 * read as 0.
 */
#include "lumo/display/BitmapData.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kiln/graphics/Image.h"
#include "lumo/display/DisplayObject.h"
#include "render/CpuRenderer.h"
#include "render/PixelMath.h"
#include "render/RenderTypes.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace lumo::display {

namespace {

using pixels::DrawLog;
using pixels::PixelSpan;

// floor(v) as an index, held far inside the 32-bit range so sums of two cannot overflow.
int32_t floorIndex(double v) {
  // NaN fails each comparison, so clamp would let it through; it is caught here and counts as 0.
  if (v != v) return 0;
  // -0.5 gives -1, and 3e12 is held at 1000000000; two such limits add up to 2000000000, still
  // below 2147483647.
  return runtime::toInt(std::clamp(std::floor(v), -1e9, 1e9));
}

// The pixels from floor(x) to floor(x + width) (exclusive), and the same down, inside w × h.
PixelSpan pixelSpanOf(const geom::Rectangle& rect, int32_t width, int32_t height) {
  // Both ends are floored on their own, not the width: x 1.5 with width 2 covers columns 1 and 2,
  // while x 0.2 with width 0.5 covers none.
  return {std::clamp(floorIndex(rect.x), 0, width), std::clamp(floorIndex(rect.y), 0, height),
          std::clamp(floorIndex(rect.x + rect.width), 0, width), std::clamp(floorIndex(rect.y + rect.height), 0, height)};
}

uint8_t transformedChannel(uint32_t value, double multiplier, double offset) {
  // 200 × 1.5 makes 300 and is held at 255; 100 × 0.5 - 60 makes -10 and is held at 0.
  double c = static_cast<double>(value) * multiplier + offset;
  if (!(c > 0)) return 0;  // NaN too
  if (c > 255) c = 255;
  return static_cast<uint8_t>(runtime::toInt(c));
}

render::Affine affineOf(const geom::Matrix* matrix) {
  if (!matrix) return {};
  return {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
}

// The channel order is red, green, blue, alpha; drawKey stores the numbers in this order and
// replayDraw hands them back to a ColorTransform in it.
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

// Moved by whole pixels, unscaled: each texel lands on one pixel.
bool movesByWholePixels(const geom::Matrix* matrix) {
  // Infinity equals its own floor, so the finite tests are needed beside the whole-number tests.
  return !matrix || (matrix->a == 1 && matrix->b == 0 && matrix->c == 0 && matrix->d == 1 &&
                     std::isfinite(matrix->tx) && std::isfinite(matrix->ty) && matrix->tx == std::floor(matrix->tx) &&
                     matrix->ty == std::floor(matrix->ty));
}

// The pixels whose centres a width × height source's corners enclose through world, with a pixel
// to spare; none when they are not finite.
std::optional<render::PixelClip> reachOf(const render::Affine& world, double w, double h) {
  // An affine map takes a rectangle to a parallelogram, so its extremes lie at the four mapped
  // corners, also when it is turned or mirrored.
  const double xs[4] = {world.tx, world.mapX(w, 0), world.mapX(w, h), world.mapX(0, h)};
  const double ys[4] = {world.ty, world.mapY(w, 0), world.mapY(w, h), world.mapY(0, h)};
  const double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
  const double top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) return {};
  // The right and bottom ends are exclusive: a source 10 wide moved to x 5 spans 5 to 15, and the
  // clip runs from 4 up to but not including 17.
  return render::PixelClip{floorIndex(left) - 1, floorIndex(top) - 1, floorIndex(right) + 2, floorIndex(bottom) + 2};
}

// A draw's key (kind 3 beside the store's copies): what decides its pixels besides those under it.
DrawLog::Key drawKey(const std::shared_ptr<BitmapData>& source, uint32_t sourceVersion, const render::Affine& world,
                     const geom::ColorTransform* colorTransform, std::optional<BlendMode> blendMode,
                     const geom::Rectangle* clipRect, bool smoothing) {
  const render::ColorAdjust adjust = adjustOf(colorTransform);
  DrawLog::Key key;
  key.source = source;
  key.sourceVersion = sourceVersion;
  // Slot 0 is the kind, 1 to 6 the matrix, 7 to 14 the colour, 15 the blend mode plus one (0 for
  // none), 16 smoothing, 17 whether there is a clip and 18 to 21 the clip; the rest stay 0.
  // replayDraw reads the same indexes, so the two must change together.
  key.how = {3.0, world.a, world.b, world.c, world.d, world.tx, world.ty,
             adjust.mul[0], adjust.mul[1], adjust.mul[2], adjust.mul[3],
             adjust.off[0], adjust.off[1], adjust.off[2], adjust.off[3],
             blendMode ? double(static_cast<int>(*blendMode)) + 1 : 0.0, smoothing ? 1.0 : 0.0,
             clipRect ? 1.0 : 0.0, clipRect ? clipRect->x : 0.0, clipRect ? clipRect->y : 0.0,
             clipRect ? clipRect->width : 0.0, clipRect ? clipRect->height : 0.0};
  return key;
}

} // namespace

BitmapData::~BitmapData() = default;

void BitmapData::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  runtime::Object::init();
  if (width > MAX_SIDE || height > MAX_SIDE)
    throw runtime::Exception(runtime::Dyn("Invalid BitmapData size: a side is above 16384"));
  store_.reset(width, height, transparent, fillColor);
}

// Made anew on each call, so changing the result does not change the bitmap.
std::shared_ptr<geom::Rectangle> BitmapData::get_rect() const {
  return runtime::make<geom::Rectangle>(0.0, 0.0, static_cast<double>(get_width()), static_cast<double>(get_height()));
}

void BitmapData::fillRect(const geom::Rectangle& rect, uint32_t color) {
  if (store_.disposed()) return;
  const PixelSpan span = pixelSpanOf(rect, get_width(), get_height());
  if (span.area() > 0) store_.fill(span, color);
}

void BitmapData::copyPixels(const std::shared_ptr<BitmapData>& sourceBitmapData, const geom::Rectangle& sourceRect,
                            const geom::Point& destPoint, const std::shared_ptr<BitmapData>& alphaBitmapData,
                            const geom::Point* alphaPoint, bool mergeAlpha) {
  if (!sourceBitmapData || sourceBitmapData->store_.disposed() || store_.disposed()) return;
  const pixels::PixelStore& source = sourceBitmapData->store_;
  // Kept in 64 bits, since the shifts below add and subtract coordinates that may each be near
  // 1e9.
  int64_t sx0 = floorIndex(sourceRect.x), sy0 = floorIndex(sourceRect.y);
  int64_t sx1 = floorIndex(sourceRect.x + sourceRect.width), sy1 = floorIndex(sourceRect.y + sourceRect.height);
  int64_t dx0 = floorIndex(destPoint.x), dy0 = floorIndex(destPoint.y);
  // Clip to the source, moving the destination with it, then to the destination.
  if (sx0 < 0) dx0 -= sx0, sx0 = 0;
  if (sy0 < 0) dy0 -= sy0, sy0 = 0;
  sx1 = std::min<int64_t>(sx1, source.width());
  sy1 = std::min<int64_t>(sy1, source.height());
  // Source columns -2 to 6 sent to -5: the first step makes the source start 0 and the destination
  // -3, this one makes them 3 and 0. Columns 3 to 5 then land on 0 to 2.
  if (dx0 < 0) sx0 -= dx0, dx0 = 0;
  if (dy0 < 0) sy0 -= dy0, dy0 = 0;
  const int64_t w = std::min<int64_t>(sx1 - sx0, get_width() - dx0);
  const int64_t h = std::min<int64_t>(sy1 - sy0, get_height() - dy0);
  // Width and height come out zero or negative when nothing overlaps, so copy has to accept such
  // sizes.
  store_.copy(source, {sx0, sy0, dx0, dy0, w, h}, mergeAlpha);
}

// Narrows the draw to what clipRect and reach leave of the bitmap and gives drawFn to the store
// with that clip. A null reach means the extent of the drawing is not known, which the store is
// told as well. On a bitmap 100 wide, a reach from 90 to 117 leaves 90 to 100.
template <class DrawFn>
void BitmapData::drawOnCpu(const geom::Rectangle* clipRect, const render::PixelClip* reach, const DrawLog::Key* key,
                           const BitmapData* keySource, DrawFn&& drawFn) {
  if (store_.disposed() || get_width() == 0 || get_height() == 0) return;
  render::PixelClip clip{0, 0, get_width(), get_height()};
  if (clipRect)
    clip = clip.intersect(render::pixelClipOf(clipRect->x, clipRect->y, clipRect->x + clipRect->width,
                                              clipRect->y + clipRect->height));
  if (reach) clip = clip.intersect(*reach);
  if (clip.isEmpty()) return;
  store_.draw({clip, reach != nullptr, key, keySource ? &keySource->store_ : nullptr}, drawFn);
}

void BitmapData::draw(const std::shared_ptr<BitmapData>& source, const geom::Matrix* matrix,
                      const geom::ColorTransform* colorTransform, std::optional<BlendMode> blendMode,
                      const geom::Rectangle* clipRect, bool smoothing) {
  if (!source || source->store_.disposed()) return;
  // Moved by whole pixels, unscaled and uncoloured, source-over takes each texel to one pixel: the
  // blended copy gives the same pixels without a renderer (a sprite drawn with a blend mode set).
  if (movesByWholePixels(matrix) && source.get() != this && !clipRect && !smoothing &&
      (!colorTransform || colorTransform->isIdentity()) &&
      render::drawnBlendMode(render::blendModeOrNormal(blendMode)) == render::BlendMode::NORMAL) {
    const geom::Rectangle whole(0.0, 0.0, source->get_width(), source->get_height());
    // Whole numbers by the test above, so the flooring in copyPixels moves nothing.
    const geom::Point at(matrix ? matrix->tx : 0.0, matrix ? matrix->ty : 0.0);
    copyPixels(source, whole, at, nullptr, nullptr, true);
    return;
  }
  drawThroughRenderer(source, matrix, colorTransform, blendMode, clipRect, smoothing, nullptr);
}

// The way through the CPU renderer, shared by draw and replayDraw. A null within draws all that
// the source reaches; a span limits the draw to that part of this bitmap.
void BitmapData::drawThroughRenderer(const std::shared_ptr<BitmapData>& source, const geom::Matrix* matrix,
                                     const geom::ColorTransform* colorTransform, std::optional<BlendMode> blendMode,
                                     const geom::Rectangle* clipRect, bool smoothing, const PixelSpan* within) {
  // A source that samples this very bitmap needs the whole copy: no reach then.
  const render::Affine world = affineOf(matrix);
  std::optional<render::PixelClip> reach;
  // reachOf also gives nothing when the mapped corners are not finite. Without a reach the clip
  // stays wide, within is not applied and no key is passed.
  if (source.get() != this) reach = reachOf(world, source->get_width(), source->get_height());
  if (reach && within) reach = reach->intersect({within->x0, within->y0, within->x1, within->y1});
  // Drawn in place of a blended copy, a copy the source is waiting for is read through it.
  const uint32_t sourceVersion = source->store_.versionAsSource();
  // A key is filled in only if the store follows draws; otherwise a blank one stands in and null
  // is passed.
  const bool keyed = reach && store_.followsDraws();
  const DrawLog::Key key =
      keyed ? drawKey(source, sourceVersion, world, colorTransform, blendMode, clipRect, smoothing) : DrawLog::Key{};
  // The lambda refers to this call's arguments and locals, so it has to run before drawOnCpu
  // returns.
  drawOnCpu(clipRect, reach ? &*reach : nullptr, keyed ? &key : nullptr, source.get(),
            [&](render::CpuRenderer& renderer, render::RenderState& state) {
    state.world = world;
    state.color = adjustOf(colorTransform);
    state.blend = render::blendModeOrNormal(blendMode);
    renderer.drawBitmap(state, *source, smoothing);
  });
}

// What a display object covers, and when it changes, is not worked out here, so the draw gets
// neither a reach nor a key: its clip is the bitmap or clipRect, and replayDraw cannot repeat it.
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

// Unpacks a key made by drawKey and draws it again, if wanted just within one span. The store in
// the argument is the source's, not this bitmap's.
void BitmapData::replayDraw(const std::shared_ptr<pixels::PixelStore>& store, const DrawLog::Key& key,
                            const PixelSpan* within) {
  const std::array<double, 24>& how = key.how;
  // The pointer shares ownership with the store's pointer but points at the bitmap that owns the
  // store, the reverse of sharedStore. The cast needs that owner to be a BitmapData.
  const std::shared_ptr<BitmapData> source(store, &static_cast<BitmapData&>(store->owner()));
  const geom::Matrix matrix(how[1], how[2], how[3], how[4], how[5], how[6]);
  const geom::ColorTransform colour(how[7], how[8], how[9], how[10], how[11], how[12], how[13], how[14]);
  std::optional<BlendMode> blend;
  // Undoes the shift by one: a mode with value 2 was stored as 3 and comes back as 2, while 0
  // means no mode was given.
  if (how[15] != 0) blend = static_cast<BlendMode>(runtime::toInt(how[15]) - 1);
  const geom::Rectangle clip(how[18], how[19], how[20], how[21]);
  // Drawn as it was: a draw keyed so never took the blended copy's way.
  drawThroughRenderer(source, &matrix, &colour, blend, how[17] != 0 ? &clip : nullptr, how[16] != 0, within);
}

// Points at the store but shares the bitmap's ownership, so whoever keeps the store keeps the
// whole bitmap alive.
std::shared_ptr<pixels::PixelStore> BitmapData::sharedStore() { return {shared_from_this(), &store_}; }

void BitmapData::colorTransform(const geom::Rectangle& rect, const geom::ColorTransform& ct) {
  if (store_.disposed()) return;
  const PixelSpan span = pixelSpanOf(rect, get_width(), get_height());
  if (span.area() <= 0) return;
  store_.write(span, [&](uint32_t* pixels, size_t stride) {
    for (int32_t y = span.y0; y < span.y1; ++y) {
      uint32_t* row = pixels + static_cast<size_t>(y) * stride;
      for (int32_t x = span.x0; x < span.x1; ++x) {
        // Pixels are taken apart as alpha, red, green, blue from the top byte down: 0x80FF0000 is
        // alpha 128, red 255, green and blue 0.
        uint32_t p = row[x];
        uint32_t a = transformedChannel(p >> 24, ct.alphaMultiplier, ct.alphaOffset);
        uint32_t red = transformedChannel(p >> 16 & 0xFF, ct.redMultiplier, ct.redOffset);
        uint32_t green = transformedChannel(p >> 8 & 0xFF, ct.greenMultiplier, ct.greenOffset);
        uint32_t blue = transformedChannel(p & 0xFF, ct.blueMultiplier, ct.blueOffset);
        // Joined again and passed through stored, as setPixel and setPixel32 do, so the store
        // settles the form in which the value is kept.
        row[x] = store_.stored(a << 24 | red << 16 | green << 8 | blue);
      }
    }
  });
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
  // Starts at 0 × 0 so that no pixels are filled just to be replaced; assignCopyOf then brings the
  // contents.
  auto copy = runtime::make<BitmapData>(0, 0, get_transparent(), 0u);
  copy->store_.assignCopyOf(store_);
  return copy;
}

void BitmapData::setPixel(int32_t x, int32_t y, uint32_t color) {
  if (store_.disposed() || x < 0 || y < 0 || x >= get_width() || y >= get_height()) return;
  store_.write({x, y, x + 1, y + 1}, [&](uint32_t* pixels, size_t stride) {
    uint32_t& pixel = pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x)];
    // The old alpha stays and that of color is dropped: 0x80112233 set to 0xFF445566 becomes
    // 0x80445566. A pixel with alpha 0 therefore keeps alpha 0; setPixel32 sets the alpha too.
    pixel = store_.stored((pixel & 0xFF000000u) | (color & 0x00FFFFFFu));
  });
}

void BitmapData::setPixel32(int32_t x, int32_t y, uint32_t color) {
  if (store_.disposed() || x < 0 || y < 0 || x >= get_width() || y >= get_height()) return;
  store_.write({x, y, x + 1, y + 1}, [&](uint32_t* pixels, size_t stride) {
    pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x)] = store_.stored(color);
  });
}

uint32_t BitmapData::getPixel(int32_t x, int32_t y) const { return getPixel32(x, y) & 0x00FFFFFFu; }

uint32_t BitmapData::getPixel32(int32_t x, int32_t y) const {
  // Outside the bitmap the answer is 0, which a caller cannot tell from a fully transparent black
  // pixel.
  if (store_.disposed() || x < 0 || y < 0 || x >= get_width() || y >= get_height()) return 0;
  return store_.pixel(x, y);
}

void BitmapData::dispose() {
  if (store_.disposed()) return;
  store_.dispose();
  // What the renderers cached for this bitmap goes with its pixels, or it would stay behind until
  // the bitmap itself is destroyed.
  rendererCache().reset();
  cpuCache().reset();
}

// Copies the image's window out of its buffer. An image that is null, has no buffer or does not
// fit its buffer leaves the bitmap as it was, with no error.
void BitmapData::_fromImage(const std::shared_ptr<kiln::graphics::Image>& image) {
  if (!image || !image->buffer) return;
  const kiln::graphics::ImageBuffer& buffer = *image->buffer;
  int32_t width = image->width, height = image->height;
  // The image is a window of its buffer at (offsetX, offsetY); nothing outside the buffer is read.
  if (width < 0 || height < 0 || image->offsetX < 0 || image->offsetY < 0 ||
      int64_t(image->offsetX) + width > buffer.width || int64_t(image->offsetY) + height > buffer.height ||
      buffer.data.size() < size_t(buffer.width) * size_t(buffer.height) * 4)
    return;
  // The rows are packed tightly first, because _fromRGBA takes neither an offset nor a row length.
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (int32_t y = 0; y < height; ++y) {
    // Four bytes a pixel: in a buffer 8 wide with offset (2, 1), row 0 starts at byte (1 × 8 + 2)
    // × 4 = 40.
    const uint8_t* from = buffer.data.data() + (size_t(image->offsetY + y) * size_t(buffer.width) + size_t(image->offsetX)) * 4;
    std::copy(from, from + size_t(width) * 4, rgba.begin() + std::ptrdiff_t(size_t(y) * size_t(width) * 4));
  }
  _fromRGBA(width, height, rgba.data());
}

void BitmapData::_fromRGBA(int32_t width, int32_t height, const uint8_t* rgba) {
  // The side limits are tested before the product, which then cannot overflow: 16384 × 16384 is
  // 268435456. A null rgba is accepted for an empty size; unlike init, a side above the limit is
  // refused without an exception.
  if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE || (!rgba && width * height > 0)) return;
  store_.assignRGBA(width, height, rgba);
}

} // namespace lumo::display
