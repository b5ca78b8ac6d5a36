#pragma once
// What a renderer reads of a bitmap: its size and its premultiplied RGBA8 texels (bytes R, G, B, A,
// row-major) at a version that changes with every change of the pixels. A disposed bitmap has
// no texels (0 × 0).
#include <cstdint>
#include <memory>
#include <vector>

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
  Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

private:
  mutable std::unique_ptr<RendererCache> rendererCache_;
  mutable std::unique_ptr<RendererCache> cpuCache_;
};

} // namespace render
