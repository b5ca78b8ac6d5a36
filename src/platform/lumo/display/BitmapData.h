#pragma once
// Pixels on the CPU, stored straight as 0xAARRGGBB. Every pixel change bumps a version; renderers
// sample (and GL uploads) a premultiplied RGBA8 copy that is made again only for a new version.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "lumo/display/BlendMode.h"
#include "lumo/display/DrawLog.h"
#include "lumo/display/ZeroedAllocator.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Matrix.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "render/RenderTypes.h"
#include "render/Texture.h"
#include "runtime/Object.h"

namespace kiln::graphics {
class Image;
}

namespace lumo::display {

class DisplayObject;

class BitmapData : public runtime::Object, public render::Texture {
  friend runtime::Access;

protected:
  BitmapData() = default;

public:
  ~BitmapData() override;

public:
  static constexpr int32_t MAX_SIDE = 16384;

  // Negative sizes give 0; a side above MAX_SIDE throws. An opaque bitmap forces alpha 0xFF on the
  // fill and on every later write.
  void init(int32_t width = 0, int32_t height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

  int32_t get_width() const { return width_; }  // 0 after dispose
  int32_t get_height() const { return height_; }
  bool get_transparent() const { return transparent_; }
  std::shared_ptr<geom::Rectangle> get_rect() const;

  // Replaces the pixels of the rectangle, alpha included, without blending.
  void fillRect(const geom::Rectangle& rect, uint32_t color);
  // An exact copy, or source-over with mergeAlpha; clipped to both bitmaps. alphaBitmapData is ignored.
  void copyPixels(const std::shared_ptr<BitmapData>& sourceBitmapData, const geom::Rectangle& sourceRect,
                  const geom::Point& destPoint, const std::shared_ptr<BitmapData>& alphaBitmapData = nullptr,
                  const geom::Point* alphaPoint = nullptr, bool mergeAlpha = false);
  // Composites the source over the pixels through the matrix, clipped to clipRect (destination
  // pixels). A display-object source draws without its own transform, alpha and visibility.
  void draw(const std::shared_ptr<BitmapData>& source, const geom::Matrix* matrix = nullptr,
            const geom::ColorTransform* colorTransform = nullptr, std::optional<BlendMode> blendMode = std::nullopt,
            const geom::Rectangle* clipRect = nullptr, bool smoothing = false);
  void draw(const std::shared_ptr<DisplayObject>& source, const geom::Matrix* matrix = nullptr,
            const geom::ColorTransform* colorTransform = nullptr, std::optional<BlendMode> blendMode = std::nullopt,
            const geom::Rectangle* clipRect = nullptr, bool smoothing = false);
  // Per channel on straight values: clamp(c × multiplier + offset, 0, 255), truncated.
  void colorTransform(const geom::Rectangle& rect, const geom::ColorTransform& colorTransform);
  std::shared_ptr<BitmapData> clone() const;
  void setPixel(int32_t x, int32_t y, uint32_t color);  // keeps the pixel's alpha; outside: ignored
  void setPixel32(int32_t x, int32_t y, uint32_t color);
  uint32_t getPixel(int32_t x, int32_t y) const;  // 0xRRGGBB; 0 outside
  uint32_t getPixel32(int32_t x, int32_t y) const;  // 0xAARRGGBB; 0 outside
  void dispose();  // frees the pixels; 0 × 0 afterwards; safe twice
  void lock() {}
  void unlock() {}

  // Platform side.
  // Adopts the image's size and pixels (a copy), alpha included; null leaves the bitmap unchanged.
  void _fromImage(const std::shared_ptr<kiln::graphics::Image>& image);
  // Adopts straight RGBA8 bytes (R, G, B, A per pixel) as this bitmap's size and pixels.
  void _fromRGBA(int32_t width, int32_t height, const uint8_t* rgba);
  bool _isDisposed() const { return disposed_; }
  // Whether the premultiplied copy of the current pixels is held (for tests of what is kept).
  bool _holdsPremultipliedCopy() const {
    settle();
    return premultipliedValid_ && premultipliedVersion_ == version_;
  }
  const uint32_t* _pixels() const {  // straight ARGB, row-major
    settle();
    return pixels_.data();
  }
  // For writing many pixels at once; the call counts as a change.
  uint32_t* _pixelsForWrite();

  // What renderers read: the size, the version and the premultiplied RGBA8 copy of that version.
  int32_t textureWidth() const override { return width_; }
  int32_t textureHeight() const override { return height_; }
  uint32_t textureVersion() const override {
    settle();
    return version_;
  }
  const std::vector<uint32_t>& premultipliedTexels() const override;
  void releasePremultipliedTexels() const override;
  const uint32_t* straightTexelsWhileStale() const override {
    settle();
    bool patchPending = premultipliedValid_ && premultipliedVersion_ == version_ && pending_.area > 0;
    return patchPending && !pixels_.empty() ? pixels_.data() : nullptr;
  }

private:
  void changed() { ++version_; }
  // After writing the straight pixels of a rectangle: keeps a valid premultiplied copy valid. The
  // rectangle is patched when the copy is next read, so pixels written many times in between
  // (sprites copied over each other into a camera's buffer) are converted once.
  void changedRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  // Rectangles written since some moment: a few, or only their bounds once there are too many.
  struct WrittenSpans {
    static constexpr size_t kMaxSpans = 16;
    std::vector<PixelSpan> spans;
    PixelSpan bounds;
    int64_t area = 0;  // pixels written, overlaps counted again
    bool boundsOnly = false;
    // False when the rectangles are more than kept and cover less than their bounds: the caller
    // then settles them at once or keeps the bounds only.
    bool add(const PixelSpan& span);
    void keepBoundsOnly() { boundsOnly = true, spans.clear(); }
    void clear() { spans.clear(), bounds = {}, area = 0, boundsOnly = false; }
    // The bounds when they cost no more to visit than the rectangles.
    template <class Fn> void forEach(Fn&& fn) const {
      if (boundsOnly || area >= bounds.area()) {
        if (area > 0) fn(bounds);
        return;
      }
      for (const PixelSpan& span : spans) fn(span);
    }
  };
  // Writes the value into the span's pixels.
  void fillSpan(const PixelSpan& span, uint32_t value);
  // A whole fill left the last frame's draws on the pixels: a cluster of them not made again
  // whole is refilled, and what was made of it so far painted again, before anything reads the
  // pixels or, for the clusters a write reaches, before that write. The pixels then read as
  // they would have after the fill and the draws since; only the version may have moved on.
  void settle() const {
    if (deferredSource_) const_cast<BitmapData*>(this)->makeDeferredCopy();
    settleDraws();
  }
  // The same, but a copy waiting for its source stays waiting.
  void settleDraws() const {
    if (drawLog_.hasOpen()) const_cast<BitmapData*>(this)->refillPending(nullptr);
  }
  // A span the write then overwrites whole is not refilled.
  void refillPending(const PixelSpan* within, const PixelSpan* overwritten = nullptr);
  void repaintCluster(int32_t cluster, const PixelSpan* overwritten);
  // The next draw of an open cluster of the last frame, made again: left as it is.
  bool keptInPlace(const DrawLog::Key& key, const std::shared_ptr<BitmapData>& source);
  void logDraw(const PixelSpan& span, const DrawLog::Key* key);
  // A write the log cannot key (a pixel, a colour transform): the open clusters it reaches are
  // refilled first, and it counts as written and drawn.
  template <class WriteFn> void writeUnkeyed(const PixelSpan& span, WriteFn&& write) {
    beforeWrite();
    refillPending(&span);
    write();
    changedRect(span.x0, span.y0, span.x1, span.y1);
    logDraw(span, nullptr);
  }
  // Before the pixels change (a draw left in place counts): what depends on them as they are is
  // settled (releaseHolders), and this bitmap's own waiting copy is made.
  void beforeWrite() {
    releaseHolders();
    if (deferredSource_) makeDeferredCopy();
  }
  // A bitmap that left a draw from this one in place, its cluster still open, paints that cluster
  // now, and a bitmap whose copy waits for this one's pixels makes it, while this one reads as it
  // did.
  void releaseHolders() {
    if (!heldBy_.empty()) repaintHolders();
    if (firstWaiting_) makeCopiesDeferredFromThis();
  }
  void repaintHolders();
  void makeCopiesDeferredFromThis();
  void makeDeferredCopy();  // now, if one waits
  void dropDeferredCopy();  // its pixels are overwritten or no longer wanted
  void waitFor(const std::shared_ptr<BitmapData>& source);
  void stopWaiting();  // out of the source's list
  void repaintHeldFrom(const BitmapData* source);
  void replay(const std::shared_ptr<BitmapData>& source, const DrawLog::Key& key);
  void letGo(int32_t cluster);  // the held draws of that cluster, or all with -1
  void patchPremultiplied(const PixelSpan& span) const;
  void patchPendingPremultiplied() const;
  void dropPendingPremultiplied() const { pending_.clear(); }
  uint32_t stored(uint32_t argb) const { return transparent_ ? argb : argb | 0xFF000000u; }
  // Composites into this bitmap through a CPU renderer, then keeps what changed.
  template <class DrawFn>
  void drawOnCpu(const geom::Rectangle* clipRect, const render::PixelClip* reach, const DrawLog::Key* key,
                 const std::shared_ptr<BitmapData>* keySource, DrawFn&& drawFn);
  // An exact copy of the w × h pixels of rows fromStride apart at (sx, sy) to this bitmap's at (dx, dy).
  void copyRows(const uint32_t* from, size_t fromStride, int64_t sx, int64_t sy, int64_t dx, int64_t dy, int64_t w,
                int64_t h);
  // Source-over of the w × h pixels of `from` at (sx, sy) onto this bitmap's at (dx, dy), all inside.
  void mergeFrom(const BitmapData& from, int64_t sx, int64_t sy, int64_t dx, int64_t dy, int64_t w, int64_t h);
  bool isBlank() const { return blank_ && blankVersion_ == version_; }
  bool isFilledWith(uint32_t value) const { return filled_ && filledVersion_ == version_ && filledValue_ == value; }

  // What a copy out of this bitmap reads first, together: a sprite's frame pixels are read once a
  // frame, among tens of thousands of others.
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool transparent_ = true;
  bool disposed_ = false;
  uint32_t version_ = 0;
  // While this bitmap is transparent black but for an exact copy of a rectangle of another one
  // (a sprite's frame pixels, copied once from its sheet), blended copies out of it read that
  // other bitmap: the copies of many sprites then share one sheet's pixels in the cache. Not from
  // a sheet over this many times the rectangle's area whose premultiplied copy is not made yet.
  static constexpr int64_t kMaxOriginToCopiedArea = 16;
  struct CopiedFrom {
    std::weak_ptr<BitmapData> source;
    uint32_t sourceVersion = 0;
    uint32_t version = 0;  // this bitmap's, right after the copy
    int32_t sourceX = 0, sourceY = 0, x = 0, y = 0, width = 0, height = 0;
  };
  std::optional<CopiedFrom> copiedFrom_;
  // Such an exact copy is not made at once either (a sprite's frame pixels, painted anew for each
  // frame of its animation and only ever copied into a camera's buffer, are never written): the
  // pixels of copiedFrom_'s rectangle are copied only once anything but a blended copy reads them,
  // anything writes them, or the source is about to change. The source is held until then.
  std::shared_ptr<BitmapData> deferredSource_;
  // The bitmaps waiting so for this one's pixels (one sheet's sprites, by the thousand), linked
  // through their own fields.
  BitmapData* firstWaiting_ = nullptr;
  BitmapData* nextWaiting_ = nullptr;
  BitmapData* previousWaiting_ = nullptr;
  // Zeroed storage: a bitmap made transparent black holds no memory until it is drawn on.
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> pixels_;
  mutable std::vector<uint32_t> premultiplied_;
  mutable uint32_t premultipliedVersion_ = 0;
  mutable bool premultipliedValid_ = false;
  mutable bool releasedPremultiplied_ = false;  // a back end gave the copy back once
  mutable bool keepsPremultiplied_ = false;     // and it was needed again: kept from then on
  mutable bool premultipliedRead_ = false;  // since the rectangles written were last too many
  mutable bool readStraight_ = false;         // a blended copy read the straight pixels at this version
  mutable uint32_t readStraightVersion_ = 0;
  // Every pixel is 0 (transparent black) at blankVersion_.
  bool blank_ = false;
  uint32_t blankVersion_ = 0;
  // Every pixel is filledValue_ at filledVersion_ but for the rectangles written since: a fill of
  // the whole bitmap with that value again (a camera's background every frame) only refills those.
  bool filled_ = false;
  uint32_t filledValue_ = 0;
  uint32_t filledVersion_ = 0;
  // The draws since the last whole fill; its count of open clusters lies beside the fields above,
  // which a copy out of this bitmap reads too.
  DrawLog drawLog_;
  // Written since the premultiplied copy was last patched.
  mutable WrittenSpans pending_;
  WrittenSpans sinceFill_;
  // Draws left in place whose clusters are still open, in order, with their sources held.
  struct Held {
    int32_t cluster = 0;
    std::shared_ptr<BitmapData> source;
    DrawLog::Key key;
  };
  std::vector<Held> held_;
  std::vector<BitmapData*> heldBy_;  // the bitmaps holding such draws from this one
  bool replaying_ = false;  // painting a cluster again: neither matched nor logged
};

} // namespace lumo::display
