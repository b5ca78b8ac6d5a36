#pragma once
// What a renderer reads of a bitmap: its size and its premultiplied RGBA8 texels (bytes R, G, B, A,
// row-major) at a version that changes with every change of the pixels. A disposed bitmap has
// no texels (0 × 0).
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/RenderTypes.h"

namespace render {

class Texture {
public:
  virtual ~Texture() = default;

  virtual int32_t textureWidth() const = 0;
  virtual int32_t textureHeight() const = 0;
  virtual uint32_t textureVersion() const = 0;
  virtual const std::vector<uint32_t>& premultipliedTexels() const = 0;
  // The straight 0xAARRGGBB texels (row-major), offered only while the premultiplied copy would
  // first have to be made or patched (a camera's buffer, written every frame): a renderer that
  // reads them instead saves that pass, and the copy's memory. Null otherwise.
  virtual const uint32_t* straightTexelsWhileStale() const { return nullptr; }
  // The texel rectangles changed since that version, added to out; false when that is not known
  // (nothing is added then). A renderer that keeps its last frame asks, to draw only those again.
  virtual bool changesSince(uint32_t version, std::vector<PixelClip>& out) const {
    (void)version, (void)out;
    return false;
  }
  // No other texture made in this process has this number: an address can be reused.
  uint64_t textureSerial() const { return serial_; }
  // A GPU back end that has uploaded this version's premultiplied texels gives the copy back: it
  // is made again only when read again, so a picture drawn only on the GPU is not held twice.
  virtual void releasePremultipliedTexels() const {}

  // A back end's per-bitmap data (a GL texture); dropped with the texels and with the bitmap.
  struct RendererCache {
    virtual ~RendererCache() = default;
  };
  std::unique_ptr<RendererCache>& rendererCache() const { return rendererCache_; }
  // The CPU renderer's own per-bitmap data, beside a GPU back end's.
  std::unique_ptr<RendererCache>& cpuCache() const { return cpuCache_; }

protected:
  Texture() : serial_(nextSerial()) {}
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

private:
  static uint64_t nextSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
  const uint64_t serial_;
  mutable std::unique_ptr<RendererCache> rendererCache_;
  mutable std::unique_ptr<RendererCache> cpuCache_;
};

} // namespace render
