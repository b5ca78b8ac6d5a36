#include "lumo/display/pixels/PixelStore.h"

#include "render/OpaqueRuns.h"
#include "render/PixelMath.h"

namespace lumo::display::pixels {

PixelStore::~PixelStore() {
  reuse_.letGo(*this, -1);
  dropWaitingCopy();
  // Both hold this store while they last.
  PIXELS_CHECK(!waiting_.isWaitedFor() && !reuse_.isHeld(), "store: destroyed while another depends on it");
}

uint32_t PixelStore::version() const {
  settle();
  return pixels_.version();
}

uint32_t PixelStore::versionAsSource() const {
  settleDraws();
  return pixels_.version();
}

const uint32_t* PixelStore::pixels() const {
  settle();
  return pixels_.data();
}

uint32_t PixelStore::pixel(int32_t x, int32_t y) const {
  settle();
  return pixels_.at(x, y);
}

const std::vector<uint32_t>& PixelStore::premultipliedTexels() const {
  settle();
  return copy_.read(pixels_);
}

void PixelStore::releasePremultipliedTexels() const {
  copy_.release();
  // Only settled pixels: a waiting copy or last frame's draws still to refill read the pixels.
  if (!waiting_.waits() && !waiting_.isWaitedFor() && !reuse_.log().hasOpen() && !reuse_.isHeld())
    pixels_.giveUp();
}

const uint32_t* PixelStore::straightTexelsWhileStale() const {
  settle();
  // Made whole for one draw, the copy would cost what reading the straight pixels costs, and hold
  // the bitmap a second time.
  const bool stale = !copy_.isOf(pixels_.version()) || copy_.waitsForPatch(pixels_.version());
  return stale && pixels_.count() > 0 ? pixels_.data() : nullptr;
}

bool PixelStore::changesSince(uint32_t version, std::vector<render::PixelClip>& out) const {
  settle();
  return pixels_.changesSince(version, out);
}

bool PixelStore::holdsPremultipliedCopy() const {
  settle();
  return copy_.isOf(pixels_.version());
}

void PixelStore::reset(int32_t width, int32_t height, bool transparent, uint32_t fill) {
  replacing();
  pixels_.reset(width, height, transparent, fill);
  copy_.drop();
  reuse_.filled(pixels_.stored(fill), pixels_.version());
  check();
}

void PixelStore::assignRGBA(int32_t width, int32_t height, const uint8_t* rgba) {
  replacing();
  pixels_.assignRGBA(width, height, rgba);
  copy_.drop();
  check();
}

void PixelStore::assignCopyOf(const PixelStore& other) {
  other.settle();
  replacing();
  pixels_.assignCopyOf(other.pixels_);
  copy_.drop();
  check();
}

void PixelStore::dispose() {
  replacing();
  pixels_.dispose();
  copy_.free();
  check();
}

void PixelStore::replacing() {
  dropWaitingCopy();
  releaseDependants();
  reuse_.letGo(*this, -1);
  reuse_.log().reset();
}

uint32_t* PixelStore::writeUntracked() {
  releaseDependants();
  settle();
  reuse_.log().lose();
  copy_.drop();
  pixels_.changedWhole();
  check();
  return pixels_.data();
}

void PixelStore::fill(const PixelSpan& span, uint32_t color) {
  const uint32_t value = pixels_.stored(color);
  if (span.contains(pixels_.whole())) {
    fillWhole(value);
  } else if (beginWrite({span})) {
    pixels_.fill(span, value);
    endWrite(span, nullptr);
  }
  check();
}

void PixelStore::fillWhole(uint32_t value) {
  releaseDependants();
  // Left as they are, the last frame's draws include a copy still waiting for its source; a
  // fill that writes every pixel makes it moot.
  const bool sameFillAgain = reuse_.isFilledWith(value, pixels_.version()) && reuse_.log().complete();
  if (!sameFillAgain) dropWaitingCopy();
  if (!sameFillAgain || reuse_.log().hasOpen()) settle();
  if (sameFillAgain) {
    // Nothing is written yet: a draw made again as in the last frame leaves its pixels as they
    // are, and the others are refilled as they are reached or read. Untouched, the version stays.
    reuse_.log().startFrame();
  } else if (reuse_.isFilledWith(value, pixels_.version())) {
    // Only what was written since the last such fill differs.
    const WrittenSpans written = reuse_.takeWrittenSinceFill();
    written.forEach([this, value](const PixelSpan& span) { fillSpan(span, value); });
    reuse_.log().reset();
  } else {
    fillSpan(pixels_.whole(), value);
    reuse_.log().reset();
  }
  reuse_.filled(value, pixels_.version());
}

void PixelStore::fillSpan(const PixelSpan& span, uint32_t value) {
  pixels_.fill(span, value);
  noteWritten(span);
}

void PixelStore::endWrite(const PixelSpan& written, const DrawLog::Key* key) {
  noteWritten(written);
  logWrite(written, key);
}

void PixelStore::noteWritten(const PixelSpan& span, bool copyPatched) {
  const uint32_t before = pixels_.version();
  pixels_.changed(span);
  reuse_.written(span, before, pixels_.version());
  if (copy_.written(span, before, pixels_.version(), copyPatched)) {
    makeWaitingCopy();
    copy_.patchPending(pixels_);
  }
  pixels_.checkOpaque(span);
}

void PixelStore::logWrite(const PixelSpan& span, const DrawLog::Key* key) {
  if (reuse_.replaying()) return;
  reuse_.log().add(span, key);
  // Too many draws to follow: the fill refills what was written, so no cluster may stay open.
  if (!reuse_.log().complete()) settle();
}

void PixelStore::releaseDependantsNow() {
  if (reuse_.isHeld())
    for (PixelStore* holder : reuse_.holders()) holder->repaintDrawsFrom(*this);
  while (PixelStore* waiting = waiting_.firstWaiting()) waiting->makeWaitingCopy();
}

void PixelStore::makeWaitingCopyNow() {
  const std::shared_ptr<PixelStore> source = waiting_.stopWaiting();
  const WaitingCopy::CopiedFrom& copied = *waiting_.copiedFrom();
  pixels_.copyRows(source->pixels_.data(), size_t(source->width()), copied.sourceX, copied.sourceY, copied.x,
                   copied.y, copied.width, copied.height);
}

void PixelStore::refillOpenNow(const PixelSpan* within, const PixelSpan* overwritten) {
  reuse_.log().closeOverlapping(within, [this, overwritten](int32_t cluster) { repaintCluster(cluster, overwritten); });
}

void PixelStore::repaintCluster(int32_t cluster, const PixelSpan* overwritten) {
  if (reuse_.log().repaintsPart(cluster)) {
    repaintWhereDiffering(cluster);
    return;
  }
  reuse_.log().forEachSpan(cluster, [this, overwritten](const PixelSpan& span) {
    if (span.area() > 0 && !(overwritten && overwritten->contains(span))) fillSpan(span, reuse_.fillValue());
  });
  reuse_.setReplaying(true);
  reuse_.forEachHeld(cluster, [this](const std::shared_ptr<PixelStore>& source, const DrawLog::Key& key) {
    replay(source, key, nullptr);
  });
  reuse_.setReplaying(false);
  reuse_.letGo(*this, cluster);
}

void PixelStore::repaintWhereDiffering(int32_t cluster) {
  reuse_.log().forEachDiffering(cluster, [this, cluster](const PixelSpan& span) {
    fillSpan(span, reuse_.fillValue());
    reuse_.setReplaying(true);
    reuse_.forEachHeld(cluster, [this, &span](const std::shared_ptr<PixelStore>& source, const DrawLog::Key& key) {
      replay(source, key, &span);
    });
    reuse_.setReplaying(false);
  });
  reuse_.letGo(*this, cluster);
}

void PixelStore::repaintDrawsFrom(const PixelStore& source) {
  for (int32_t cluster : reuse_.clustersHolding(source))
    if (reuse_.log().close(cluster)) repaintCluster(cluster, nullptr);
}

bool PixelStore::keptInPlace(const Write& write) {
  if (reuse_.replaying() || !reuse_.log().hasOpen()) return false;
  const DrawLog::Key& key = *write.key;
  const PixelStore& source = *write.source;
  std::optional<DrawLog::Match> match = reuse_.log().takeSame(key);
  // A changed draw inside a cluster (an icon's alpha under a translucent overlay) is painted with
  // the cluster, only where its draws differ; an exact copy that waits is not.
  if (!match && !write.leavesOwnCopyWaiting) match = reuse_.log().takeChanged(key, write.span);
  if (!match) return false;
  if (match->completes)
    reuse_.letGo(*this, match->cluster);
  else
    reuse_.hold(*this, match->cluster, source.owner_.sharedStore(), key);
  reuse_.keptInPlace(match->span);
  logWrite(match->span, &key);
  return true;
}

void PixelStore::openCanvas(Canvas& canvas, const render::PixelClip& clip, bool reachOnly) {
  canvas.state.clip = clip;
  if (!copy_.isOf(pixels_.version())) {
    // No copy of these pixels is held (a camera's buffer, shown from its straight pixels; a text's
    // picture): the draw gets the rows of its clip, premultiplied there, and none is kept after.
    canvas.keepsCopy = false;
    const size_t stride = size_t(width());
    std::vector<uint32_t> rows(stride * size_t(clip.bottom - clip.top));
    for (int32_t y = clip.top; y < clip.bottom; ++y)
      render::premultiplyRun(rows.data() + size_t(y - clip.top) * stride + size_t(clip.left),
                             pixels_.data() + size_t(y) * stride + size_t(clip.left), size_t(clip.right - clip.left));
    canvas.surface.adoptRows(width(), height(), clip.top, clip.bottom, std::move(rows));
    canvas.renderer = render::makeCpuRenderer(canvas.surface);
    return;
  }
  // A draw that can reach only part of a large bitmap needs the copy right there only: elsewhere
  // it stays as it is, written rectangles still pending.
  if (reachOnly && copy_.waitsForPatch(pixels_.version()))
    copy_.patch({clip.left, clip.top, clip.right, clip.bottom}, pixels_);
  else
    premultipliedTexels();
  // A source that samples this very store reads its pixels as they were before the call.
  canvas.surface.adopt(width(), height(), copy_.lend());
  canvas.renderer = render::makeCpuRenderer(canvas.surface);
}

void PixelStore::closeCanvas(Canvas& canvas, const DrawLog::Key* key) {
  const render::PixelClip touched = canvas.renderer->touched().intersect(canvas.renderer->bounds());
  // Only pixels whose premultiplied value changed are written: an untouched translucent pixel
  // keeps its exact straight value.
  bool anyChange = false;
  for (int32_t y = touched.top; y < touched.bottom; ++y) {
    uint32_t* drawn = canvas.surface.row(y);
    for (int32_t x = touched.left; x < touched.right; ++x) {
      uint32_t& pixel = pixels_.at(x, y);
      if (drawn[x] == render::premultiply(pixel)) continue;
      pixel = pixels_.stored(render::unpremultiply(drawn[x]));
      drawn[x] = render::premultiply(pixel);
      anyChange = true;
    }
  }
  if (canvas.keepsCopy)
    copy_.takeBack(canvas.surface.release(), pixels_.version());
  else
    copy_.free();  // and one a source reading this store made meanwhile
  const PixelSpan span = anyChange ? PixelSpan{touched.left, touched.top, touched.right, touched.bottom} : PixelSpan{};
  if (anyChange) noteWritten(span, true);
  logWrite(span, key);
}

void PixelStore::checkAll() const {
  // Within a cluster painted again, the outer write checks when it is done.
  if (reuse_.replaying()) return;
  pixels_.check();
  copy_.check(pixels_);
  waiting_.check(*this, width(), height());
  reuse_.check(*this, pixels_.version(), width(), height());
}

} // namespace lumo::display::pixels
