#pragma once
// A bitmap's pixels and what is kept about them from frame to frame: the straight pixels and their
// version, the premultiplied copy renderers read, a copy waiting for its source, and the reuse of
// the last frame's draws after the same whole fill. The pixels as stored may lag behind what they
// read as (a copy still waiting, last frame's draws still on them): every read settles first, and
// every write takes one path that settles, in order, what depends on the pixels before it changes
// them (beginWrite), and then keeps the copy, the fill and the log up to date (endWrite).
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "lumo/display/pixels/Check.h"
#include "lumo/display/pixels/DrawLog.h"
#include "lumo/display/pixels/DrawReuse.h"
#include "lumo/display/pixels/PixelSpan.h"
#include "lumo/display/pixels/PremultipliedCopy.h"
#include "lumo/display/pixels/ShownCover.h"
#include "lumo/display/pixels/StraightPixels.h"
#include "lumo/display/pixels/WaitingCopy.h"
#include "render/CpuRenderer.h"
#include "render/RenderTypes.h"
#include "render/Surface.h"
#include "render/Texture.h"

namespace lumo::display::pixels {

class PixelStore {
public:
  // What a store lies behind: the texture renderers know it as, which also paints a logged draw
  // again (its key is the owner's own).
  class Owner : public render::Texture {
  public:
    // The store, owned as its owner is: held by a draw left in place, or by a copy waiting for it.
    virtual std::shared_ptr<PixelStore> sharedStore() = 0;
    // within: only those pixels are painted (null: all it reaches).
    virtual void replayDraw(const std::shared_ptr<PixelStore>& source, const DrawLog::Key& key,
                            const PixelSpan* within) = 0;
  };

  explicit PixelStore(Owner& owner) : owner_(owner) {}
  ~PixelStore();
  PixelStore(const PixelStore&) = delete;
  PixelStore& operator=(const PixelStore&) = delete;

  // Reading. Sizes are as they read at once; the rest settles first.
  int32_t width() const { return pixels_.width(); }
  int32_t height() const { return pixels_.height(); }
  bool transparent() const { return pixels_.transparent(); }
  bool disposed() const { return pixels_.disposed(); }
  uint32_t stored(uint32_t argb) const { return pixels_.stored(argb); }
  Owner& owner() const { return owner_; }
  uint32_t version() const;
  // The same, a waiting copy left waiting (it reads the same either way): for a draw out of this
  // store, which may read the copy's source instead.
  uint32_t versionAsSource() const;
  const uint32_t* pixels() const;  // straight ARGB, row-major
  uint32_t pixel(int32_t x, int32_t y) const;  // inside
  // Whether draws are followed for reuse: a draw made again in the same way is then keyed.
  bool followsDraws() const { return reuse_.followsDraws(); }
  const std::vector<uint32_t>& premultipliedTexels() const;
  // A GPU back end holds the texels now: the copy goes, and the straight pixels too when they can
  // be made again.
  void releasePremultipliedTexels() const;
  const uint32_t* straightTexelsWhileStale() const;
  bool changesSince(uint32_t version, std::vector<render::PixelClip>& out) const;
  bool holdsPremultipliedCopy() const;

  // Writing. Each settles first what depends on the pixels as they are.
  // width × height of the fill colour (opaque for an opaque store).
  void reset(int32_t width, int32_t height, bool transparent, uint32_t fill);
  void assignRGBA(int32_t width, int32_t height, const uint8_t* rgba);
  void assignCopyOf(const PixelStore& other);  // its pixels as they read
  void dispose();
  // The pixels as they are can be made again by remake (a kept file decoded again).
  void setRemake(StraightPixels::Remake remake) { pixels_.setRemake(std::move(remake)); }
  // For writing many pixels at once, nothing known of which: the call counts as a change.
  uint32_t* writeUntracked();
  void fill(const PixelSpan& span, uint32_t color);
  // The w × h pixels of source at (sx, sy) to these at (dx, dy), exactly or source-over.
  struct CopyBox {
    int64_t sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
  };
  void copy(const PixelStore& source, const CopyBox& box, bool merge);
  // paint(pixels, stride) writes the straight pixels of span, and only those.
  template <class Paint> void write(const PixelSpan& span, Paint&& paint);
  // drawFn(renderer, state) draws through a CPU renderer into the premultiplied copy (the clip's
  // rows of one, when no copy is held), within clip; the pixels whose premultiplied value changed
  // are written back. reachOnly: what is drawn
  // cannot read this store, whose copy then needs to be right within the clip only. A keyed draw
  // (its source given) made again in the same way is left in place.
  struct Draw {
    render::PixelClip clip;
    bool reachOnly = false;
    const DrawLog::Key* key = nullptr;
    const PixelStore* source = nullptr;
  };
  template <class DrawFn> void draw(const Draw& draw, DrawFn&& drawFn);

  // For tests of what is kept: whether an exact copy waits here for its source.
  bool copyWaits() const { return waiting_.waits(); }
  // And whether the straight pixels were given up to a GPU.
  bool pixelsGivenUp() const { return pixels_.givenUp(); }
  // And whether memory is taken for the straight pixels (nothing settled first).
  bool holdsPixelMemory() const { return pixels_.holdsMemory(); }

  // Every policy's invariants, and how they bind each other; on only in checked builds.
  void check() const {
    if (kChecksOn) checkAll();
  }

private:
  friend class DrawReuse;
  friend class WaitingCopy;

  // What a write needs settled before it, and what it tells the log after.
  struct Write {
    PixelSpan span;                      // the pixels it may change
    const DrawLog::Key* key = nullptr;   // null: never left in place
    const PixelStore* source = nullptr;  // with a key
    bool overwritesSpan = false;         // every pixel of span: nothing needs refilling there first
    bool readsWhole = false;             // may read this store itself: settle all of it
    bool leavesOwnCopyWaiting = false;   // an exact copy onto transparent black, which waits
  };
  // False when the write is left in place (a draw made again as in the last frame).
  bool beginWrite(const Write& write) {
    // What depends on the pixels as they are settles while they still are: a draw left in place
    // counts as a write.
    if (!reuse_.replaying()) releaseDependants();
    if (!write.leavesOwnCopyWaiting) makeWaitingCopy();
    if (write.key && keptInPlace(write)) return false;
    // An exact copy onto transparent black that is not left in place: the copy waiting before is
    // among the last frame's draws, to be refilled where they are not made again.
    dropWaitingCopy();
    refillOpen(write.readsWhole ? nullptr : &write.span, write.overwritesSpan ? &write.span : nullptr);
    return true;
  }
  void endWrite(const PixelSpan& written, const DrawLog::Key* key);
  // The version moves on; the copy and the fill follow (copyPatched: the copy is right there).
  void noteWritten(const PixelSpan& span, bool copyPatched = false);
  void logWrite(const PixelSpan& span, const DrawLog::Key* key);

  // Settling, from what reads lag behind: this store's waiting copy, then its open clusters.
  // (Each here asks first whether there is anything to do: most writes find nothing.)
  void settle() const {
    if (waiting_.waits()) const_cast<PixelStore*>(this)->makeWaitingCopyNow();
    settleDraws();
  }
  void settleDraws() const {
    if (reuse_.log().hasOpen()) const_cast<PixelStore*>(this)->refillOpenNow(nullptr, nullptr);
  }
  // Before the pixels change: stores holding a draw from this one left in place paint it, and
  // copies waiting for this one's pixels are made, while this store reads as it did.
  void releaseDependants() {
    if (reuse_.isHeld() || waiting_.isWaitedFor()) releaseDependantsNow();
  }
  void makeWaitingCopy() {
    if (waiting_.waits()) makeWaitingCopyNow();
  }
  void dropWaitingCopy() {
    if (waiting_.waits()) waiting_.stopWaiting();
  }
  // The open clusters with a draw overlapping within (all without), refilled and painted again,
  // but not where overwritten, which the write about to come writes whole.
  void refillOpen(const PixelSpan* within, const PixelSpan* overwritten = nullptr) {
    if (reuse_.log().hasOpen() && !reuse_.replaying()) refillOpenNow(within, overwritten);
  }
  void releaseDependantsNow();
  void makeWaitingCopyNow();
  void refillOpenNow(const PixelSpan* within, const PixelSpan* overwritten);
  void repaintCluster(int32_t cluster, const PixelSpan* overwritten);
  // Only where the cluster's draws of the two frames differ: refilled, and this frame's draws of
  // it painted again there.
  void repaintWhereDiffering(int32_t cluster);
  void repaintDrawsFrom(const PixelStore& source);
  bool keptInPlace(const Write& write);
  void replay(const std::shared_ptr<PixelStore>& source, const DrawLog::Key& key, const PixelSpan* within);

  // The whole store filled; the same value again leaves the last frame's draws in place.
  void fillWhole(uint32_t value);
  void copyWithin(const CopyBox& box, bool merge);  // source and target one store
  // Source-over of another store's pixels, read as cheaply as their state allows.
  void mergeFrom(const PixelStore& source, CopyBox box);
  // For a store that is transparent black but for an exact copy of another's rectangle, the
  // other store, if neither changed since (and it is not target, which a copy is about to write).
  std::shared_ptr<PixelStore> copiedOrigin(const PixelStore& target) const;
  void mergeRows(const PixelStore& from, const CopyBox& box, bool straightRuns);
  // The same out of a store that reads as one value throughout, its pixels not read.
  void mergeUniform(uint32_t value, const CopyBox& box);
  void fillSpan(const PixelSpan& span, uint32_t value);  // and noted as written
  void replacing();  // before the pixels are replaced whole
  void checkAll() const;

  // What a draw renders into: the copy, patched within the clip or made whole and lent, when one
  // is held; otherwise the clip's rows alone, premultiplied for the draw and let go after it.
  struct Canvas {
    render::Surface surface;
    std::unique_ptr<render::CpuRenderer> renderer;
    render::RenderState state;
    bool keepsCopy = true;
  };
  void openCanvas(Canvas& canvas, const render::PixelClip& clip, bool reachOnly);
  void closeCanvas(Canvas& canvas, const DrawLog::Key* key);

  Owner& owner_;
  // First what a copy out of this store reads, together: a sprite's frame pixels are read once a
  // frame, among tens of thousands of others.
  StraightPixels pixels_;
  WaitingCopy waiting_;
  DrawReuse reuse_;
  mutable PremultipliedCopy copy_;
  mutable ShownCover shown_;
};

template <class Paint> void PixelStore::write(const PixelSpan& span, Paint&& paint) {
  if (beginWrite({span})) {
    paint(pixels_.data(), static_cast<size_t>(pixels_.width()));
    endWrite(span, nullptr);
  }
  check();
}

template <class DrawFn> void PixelStore::draw(const Draw& draw, DrawFn&& drawFn) {
  const PixelSpan span{draw.clip.left, draw.clip.top, draw.clip.right, draw.clip.bottom};
  if (beginWrite({span, draw.key, draw.source, false, !draw.reachOnly})) {
    Canvas canvas;
    openCanvas(canvas, draw.clip, draw.reachOnly);
    drawFn(*canvas.renderer, canvas.state);
    closeCanvas(canvas, draw.key);
  }
  check();
}

} // namespace lumo::display::pixels
