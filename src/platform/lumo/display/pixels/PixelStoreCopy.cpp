// The store's copies: exact, blended, within one store, waiting for their source, and the reads
// of a blended copy out of a store that holds another's rectangle.
#include <algorithm>
#include <array>
#include <optional>

#include "lumo/display/pixels/BlendedRows.h"
#include "lumo/display/pixels/PixelStore.h"
#include "render/PixelMath.h"
#include "render/Sampler.h"

namespace lumo::display::pixels {

namespace {

// A copy's key: what decides its pixels besides those under it. Blended 1, exact 2; a draw's
// key (the owner's) is 3.
DrawLog::Key copyKey(const std::shared_ptr<PixelStore>& source, uint32_t sourceVersion,
                     const PixelStore::CopyBox& box, bool merge) {
  DrawLog::Key key;
  key.source = source;
  key.sourceVersion = sourceVersion;
  key.how = {merge ? 1.0 : 2.0, double(box.sx), double(box.sy), double(box.dx), double(box.dy), double(box.w),
             double(box.h)};
  return key;
}

PixelStore::CopyBox boxOf(const DrawLog::Key& key) {
  const std::array<double, 24>& how = key.how;
  return {int64_t(how[1]), int64_t(how[2]), int64_t(how[3]), int64_t(how[4]), int64_t(how[5]), int64_t(how[6])};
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

// Source-over of a premultiplied texel onto a straight pixel, the blended copy's arithmetic; a
// result equal to the old pixel's premultiplied value keeps the old straight value.
void blendOver(uint32_t& pixel, uint32_t texel, bool opaqueTarget) {
  const uint32_t destPremultiplied = render::premultiply(pixel);
  const uint32_t result = render::overNormal(render::loadVec(texel), destPremultiplied);
  if (result != destPremultiplied) pixel = render::unpremultiply(result) | (opaqueTarget ? 0xFF000000u : 0u);
}

// A sheet over this many times the copied rectangle's area, whose premultiplied copy is not made
// yet, is read straight by a blended copy out of the rectangle.
constexpr int64_t kMaxOriginToCopiedArea = 16;

} // namespace

void PixelStore::copy(const PixelStore& source, const CopyBox& asked, bool merge) {
  const bool within = &source == this;
  // A blended copy can read a copy the source is still waiting for through it.
  if (merge && !within)
    source.settleDraws();
  else
    source.settle();
  if (asked.w <= 0 || asked.h <= 0) return;
  const bool wasBlank = reuse_.isBlank(pixels_.version());
  // Transparent black onto transparent black changes nothing, and leaves the pages unwritten;
  // merged over anything, it leaves it as it is.
  if (!within && source.reuse_.isBlank(source.pixels_.version()) && (merge || (wasBlank && transparent()))) return;
  // Merged, the source's transparent pixels leave the pixels under them as they are. A source of
  // one value is blended as that value without its pixels, which finding its cover would write.
  CopyBox box = asked;
  const bool inside = asked.sx >= 0 && asked.sy >= 0 && asked.sx + asked.w <= source.width() &&
                      asked.sy + asked.h <= source.height();
  if (merge && !within && inside && source.transparent() && !source.waiting_.waits() &&
      !source.pixels_.uniformValue()) {
    const render::TexelCover::Box shown = source.shown_.trim(
        source.pixels_, source.pixels_.version(), {int32_t(asked.sx), int32_t(asked.sy), int32_t(asked.w), int32_t(asked.h)});
    if (shown.empty()) return;
    box = {shown.x, shown.y, asked.dx + (shown.x - asked.sx), asked.dy + (shown.y - asked.sy), shown.width, shown.height};
  }
  const PixelSpan span{int32_t(box.dx), int32_t(box.dy), int32_t(box.dx + box.w), int32_t(box.dy + box.h)};
  // An exact copy onto transparent black waits. One waiting already is made now, unless this
  // store reads as transparent black: then the waiting copy is among the last frame's draws.
  const bool copiedOntoBlank = !merge && wasBlank && transparent() && !within;
  const bool waits = copiedOntoBlank && !reuse_.replaying();
  const bool keyed = !within && reuse_.followsDraws();
  std::shared_ptr<PixelStore> shared = copiedOntoBlank || keyed ? source.owner_.sharedStore() : nullptr;
  // Made only when keyed: a key is large, and sprites by the thousand are copied unkeyed.
  std::optional<DrawLog::Key> key;
  if (keyed) key = copyKey(shared, source.pixels_.version(), box, merge);
  // An exact copy writes every pixel of its span: what is refilled there would be overwritten.
  if (beginWrite({span, key ? &*key : nullptr, &source, !merge, false, waits})) {
    // Known before anything can make a waiting copy.
    if (copiedOntoBlank)
      waiting_.copied({shared, source.pixels_.version(), 0, int32_t(box.sx), int32_t(box.sy), int32_t(box.dx),
                       int32_t(box.dy), int32_t(box.w), int32_t(box.h)});
    if (within)
      copyWithin(box, merge);
    else if (merge)
      mergeFrom(source, box);
    else if (waits)
      waiting_.waitFor(*this, std::move(shared));
    else
      pixels_.copyRows(source.pixels_.data(), size_t(source.width()), box.sx, box.sy, box.dx, box.dy, box.w, box.h);
    noteWritten(span);
    if (copiedOntoBlank) waiting_.copiedAt(pixels_.version());
    logWrite(span, key ? &*key : nullptr);
  }
  check();
}

void PixelStore::replay(const std::shared_ptr<PixelStore>& source, const DrawLog::Key& key, const PixelSpan* within) {
  if (key.how[0] == 3.0) {
    owner_.replayDraw(source, key, within);
    return;
  }
  CopyBox box = boxOf(key);
  if (within) {
    const int64_t x0 = std::max<int64_t>(box.dx, within->x0), x1 = std::min<int64_t>(box.dx + box.w, within->x1);
    const int64_t y0 = std::max<int64_t>(box.dy, within->y0), y1 = std::min<int64_t>(box.dy + box.h, within->y1);
    box = {box.sx + (x0 - box.dx), box.sy + (y0 - box.dy), x0, y0, x1 - x0, y1 - y0};
  }
  copy(*source, box, key.how[0] == 1.0);
}

void PixelStore::copyWithin(const CopyBox& box, bool merge) {
  // Copying within one store reads the pixels as they were before the call.
  const std::vector<uint32_t> before(pixels_.data(), pixels_.data() + pixels_.count());
  const size_t stride = size_t(width());
  if (!merge) {
    pixels_.copyRows(before.data(), stride, box.sx, box.sy, box.dx, box.dy, box.w, box.h);
    return;
  }
  for (int64_t y = 0; y < box.h; ++y) {
    const uint32_t* in = before.data() + size_t(box.sy + y) * stride + size_t(box.sx);
    uint32_t* out = pixels_.data() + size_t(box.dy + y) * stride + size_t(box.dx);
    for (int64_t x = 0; x < box.w; ++x) out[x] = pixels_.stored(mergeOver(in[x], out[x]));
  }
}

void PixelStore::mergeFrom(const PixelStore& source, CopyBox box) {
  const std::shared_ptr<PixelStore> origin = source.copiedOrigin(*this);
  if (!origin) {
    source.settle();
    if (const uint32_t* value = source.pixels_.uniformValue())
      mergeUniform(*value, box);
    else
      mergeRows(source, box, false);
    return;
  }
  // The rectangle is read from the other store, and the transparent rest would change nothing.
  const WaitingCopy::CopiedFrom& copied = *source.waiting_.copiedFrom();
  const int64_t x0 = std::max<int64_t>(box.sx, copied.x), x1 = std::min<int64_t>(box.sx + box.w, copied.x + int64_t(copied.width));
  const int64_t y0 = std::max<int64_t>(box.sy, copied.y), y1 = std::min<int64_t>(box.sy + box.h, copied.y + int64_t(copied.height));
  if (x1 <= x0 || y1 <= y0) return;
  box = {copied.sourceX + (x0 - copied.x), copied.sourceY + (y0 - copied.y), box.dx + (x0 - box.sx),
         box.dy + (y0 - box.sy), x1 - x0, y1 - y0};
  // A sheet many times larger than the rectangle is read premultiplied only when that copy is
  // there anyway: made for one sprite's frame, it would hold the whole sheet a second time.
  const bool originCopyMade = origin->copy_.isOf(origin->pixels_.version());
  const bool straightRuns = !originCopyMade && int64_t(origin->width()) * origin->height() >
                                                   kMaxOriginToCopiedArea * int64_t(copied.width) * copied.height;
  mergeRows(*origin, box, straightRuns);
}

std::shared_ptr<PixelStore> PixelStore::copiedOrigin(const PixelStore& target) const {
  const std::optional<WaitingCopy::CopiedFrom>& copied = waiting_.copiedFrom();
  if (!copied || copied->version != pixels_.version()) return nullptr;
  std::shared_ptr<PixelStore> origin = copied->source.lock();
  if (origin) origin->settle();
  if (!origin || origin.get() == &target || origin->pixels_.version() != copied->sourceVersion || origin->disposed())
    return nullptr;
  return origin;
}

void PixelStore::mergeUniform(uint32_t value, const CopyBox& box) {
  const uint32_t texel = render::premultiply(value);
  if (texel == 0) return;
  const bool opaqueTarget = !transparent();
  const size_t stride = size_t(width());
  uint32_t* const first = pixels_.data() + size_t(box.dy) * stride + size_t(box.dx);
  for (int64_t y = 0; y < box.h; ++y) {
    uint32_t* const row = first + size_t(y) * stride;
    for (int64_t x = 0; x < box.w; ++x) blendOver(row[x], texel, opaqueTarget);
  }
}

void PixelStore::mergeRows(const PixelStore& from, const CopyBox& box, bool straightRuns) {
  const size_t stride = size_t(width()), fromStride = size_t(from.width());
  const BlendedBox rows{pixels_.data() + size_t(box.dy) * stride + size_t(box.dx), stride, from.pixels_.data(),
                        fromStride, size_t(box.sy) * fromStride + size_t(box.sx), box.sx, box.sy, box.w, box.h};
  const bool opaqueTarget = !transparent();
  auto blendOne = [opaqueTarget](uint32_t& pixel, uint32_t texel) { blendOver(pixel, texel, opaqueTarget); };
  // Premultiplied as it is blended, each straight texel gives the premultiplied copy's value.
  auto blendStraight = [&blendOne](uint32_t& pixel, uint32_t texel) { blendOne(pixel, render::premultiply(texel)); };
  auto straightRows = [&] { blendRows(rows, rows.straight, [](auto texel) { return texel; }, blendStraight); };
  if (straightRuns) {
    const render::TexelRuns* runs =
        render::TexelRuns::of(from.owner_, render::TextureView{rows.straight, from.width(), from.height()});
    if (runs)
      blendRuns(rows, *runs, rows.straight, blendStraight);
    else
      straightRows();
    return;
  }
  // A source whose copy would first be patched over at least what is read (a sprite's frame
  // pixels, painted anew) is read straight at its first copy of a version. A second copy at that
  // version patches it, so that its rows can become runs.
  if (from.copy_.readStraightOnce(from.pixels_.version(), box.w * box.h)) {
    straightRows();
    return;
  }
  // Blending reads the source premultiplied: its copy serves every later copy of it, and once
  // it has been copied twice at one version, its rows as runs.
  const render::TextureView view{from.premultipliedTexels().data(), from.width(), from.height()};
  if (const render::TexelRuns* runs = render::TexelRuns::of(from.owner_, view)) {
    blendRuns(rows, *runs, view.texels, blendOne);
    return;
  }
  // The premultiplied texels alone are read: an opaque one gives its straight value back exactly
  // (R G B A bytes back to 0xAARRGGBB).
  blendRows(rows, view.texels, [](auto texel) { return render::swapRedBlue(texel); }, blendOne);
}

} // namespace lumo::display::pixels
