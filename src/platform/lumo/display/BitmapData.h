#pragma once
// Pixels on the CPU, stored straight as 0xAARRGGBB. Every pixel change bumps a version; renderers
// sample (and GL uploads) a premultiplied RGBA8 copy that is made again only for a new version.
// The pixels and all that is kept about them from frame to frame live in a pixels::PixelStore;
// this class clips each operation to it and does the operation's own arithmetic.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "lumo/display/BlendMode.h"
#include "lumo/display/pixels/PixelStore.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Matrix.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "render/RenderTypes.h"
#include "runtime/Object.h"

namespace kiln::graphics {
class Image;
}

namespace lumo::display {

class DisplayObject;

class BitmapData : public runtime::Object, public pixels::PixelStore::Owner {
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

  int32_t get_width() const { return store_.width(); }  // 0 after dispose
  int32_t get_height() const { return store_.height(); }
  bool get_transparent() const { return store_.transparent(); }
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

  // What renderers read: the size, the version and the premultiplied RGBA8 copy of that version.
  int32_t textureWidth() const override { return store_.width(); }
  int32_t textureHeight() const override { return store_.height(); }
  uint32_t textureVersion() const override { return store_.version(); }
  const std::vector<uint32_t>& premultipliedTexels() const override { return store_.premultipliedTexels(); }
  void releasePremultipliedTexels() const override { store_.releasePremultipliedTexels(); }
  const uint32_t* straightTexelsWhileStale() const override { return store_.straightTexelsWhileStale(); }
  bool changesSince(uint32_t version, std::vector<render::PixelClip>& out) const override {
    return store_.changesSince(version, out);
  }

  // State below is read by tests and friends; not part of the interface.
  // Platform side.
  // Adopts the image's size and pixels (a copy), alpha included; null leaves the bitmap unchanged.
  void _fromImage(const std::shared_ptr<kiln::graphics::Image>& image);
  // Adopts straight RGBA8 bytes (R, G, B, A per pixel) as this bitmap's size and pixels.
  void _fromRGBA(int32_t width, int32_t height, const uint8_t* rgba);
  // The pixels as they are can be made again by remake (a kept file decoded again): a GPU back end
  // that holds them may then have them given up, and they are made again when read.
  void _setRemake(pixels::StraightPixels::Remake remake) { store_.setRemake(std::move(remake)); }
  bool _pixelsGivenUp() const { return store_.pixelsGivenUp(); }
  bool _isDisposed() const { return store_.disposed(); }
  // Whether the premultiplied copy of the current pixels is held (for tests of what is kept).
  bool _holdsPremultipliedCopy() const { return store_.holdsPremultipliedCopy(); }
  // Whether memory is taken for the straight pixels, as they are stored (nothing settled first).
  bool _holdsPixelMemory() const { return store_.holdsPixelMemory(); }
  const uint32_t* _pixels() const { return store_.pixels(); }  // straight ARGB, row-major
  // For writing many pixels at once; the call counts as a change.
  uint32_t* _pixelsForWrite() { return store_.writeUntracked(); }

private:
  std::shared_ptr<pixels::PixelStore> sharedStore() override;
  void replayDraw(const std::shared_ptr<pixels::PixelStore>& source, const pixels::DrawLog::Key& key,
                  const pixels::PixelSpan* within) override;
  // A bitmap drawn through a CPU renderer, only within those pixels when given.
  void drawThroughRenderer(const std::shared_ptr<BitmapData>& source, const geom::Matrix* matrix,
                           const geom::ColorTransform* colorTransform, std::optional<BlendMode> blendMode,
                           const geom::Rectangle* clipRect, bool smoothing, const pixels::PixelSpan* within);
  // Composites into this bitmap through a CPU renderer; a keyed draw of a source made again in the
  // same way is left in place.
  template <class DrawFn>
  void drawOnCpu(const geom::Rectangle* clipRect, const render::PixelClip* reach, const pixels::DrawLog::Key* key,
                 const BitmapData* keySource, DrawFn&& drawFn);

  pixels::PixelStore store_{*this};
};

} // namespace lumo::display
