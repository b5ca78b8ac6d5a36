#pragma once
// Texel lookup in a premultiplied RGBA8 image at a point in texel units (texel centres at +0.5).
#include <cmath>
#include <cstdint>

#include "render/PixelMath.h"
#include "render/Texture.h"

namespace render {

struct TextureView {
  const uint32_t* texels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

// The premultiplied texels of a bitmap as a texture; empty for a null, disposed or 0 × 0 bitmap.
inline TextureView textureOf(const Texture* bitmap) {
  if (!bitmap || bitmap->textureWidth() <= 0 || bitmap->textureHeight() <= 0) return {};
  return {bitmap->premultipliedTexels().data(), bitmap->textureWidth(), bitmap->textureHeight()};
}

// floor(s) held to 0…size−1 (the image's edge), or wrapped into it.
inline int32_t clampedTexel(double floored, int32_t size) {
  if (!(floored > 0)) return 0;
  if (floored >= size - 1) return size - 1;
  return static_cast<int32_t>(floored);
}
// clampedTexel(std::floor(s), size) without the floor: below 1 (or NaN) floors to at most 0,
// from size − 1 on to at least size − 1, and in between truncation is the floor.
inline int32_t clampedFloorTexel(double s, int32_t size) {
  if (!(s >= 1)) return 0;
  if (s >= size - 1) return size - 1;
  return static_cast<int32_t>(s);
}
// The texel column (or row) of the pixel centres along one axis of an axis-aligned draw: pixel
// centre x + 0.5 maps to texel point origin + (scale × (x + 0.5) + offset), the general path's
// expression when the map has no rotation.
struct AxisTexels {
  double origin = 0, scale = 1, offset = 0;
  int32_t size = 0;

  int32_t at(int32_t x) const { return clampedFloorTexel(origin + (scale * (x + 0.5) + offset), size); }

  // Whether pixels [x0, x1) take texels step apart from at(x0) on.
  bool evenlyApart(int32_t x0, int32_t x1, int32_t step) const {
    const int32_t first = at(x0);
    for (int32_t x = x0 + 1; x < x1; ++x)
      if (at(x) != first + step * (x - x0)) return false;
    return true;
  }

  // Whether pixels [x0, x1) take consecutive texels, mostly without visiting them: at scale 1,
  // with every term below 2^30, each computed point is within 2^-20 of the exact one, and the
  // exact points are one texel apart; so when the first lies at least 2^-18 away from a texel
  // edge, every floor is the first's plus the distance, and only the last must be inside.
  bool consecutive(int32_t x0, int32_t x1) const {
    if (x1 - x0 <= 1) return true;
    if (scale == 1 && std::fabs(origin) < 0x1p30 && std::fabs(offset) < 0x1p30 && x0 > -(1 << 28) &&
        x1 < (1 << 28)) {
      const double s = origin + (scale * (x0 + 0.5) + offset);
      const double floored = std::floor(s), fraction = s - floored;
      if (s >= 0 && fraction >= 0x1p-18 && fraction <= 1 - 0x1p-18) return floored + (x1 - 1 - x0) < size;
    }
    return evenlyApart(x0, x1, 1);
  }
};

inline int32_t wrappedTexel(double floored, int32_t size) {
  double wrapped = floored - size * std::floor(floored / size);
  return clampedTexel(wrapped, size);
}
inline int32_t texelIndex(double floored, int32_t size, bool repeat) {
  return repeat ? wrappedTexel(floored, size) : clampedTexel(floored, size);
}

inline uint32_t sampleNearest(const TextureView& t, double sx, double sy, bool repeat) {
  int32_t x = texelIndex(std::floor(sx), t.width, repeat);
  int32_t y = texelIndex(std::floor(sy), t.height, repeat);
  return t.texels[static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)];
}

inline float lerp(float a, float b, float f) { return a * (1.0f - f) + b * f; }
inline Colour lerp(const Colour& a, const Colour& b, float f) {
  return {lerp(a.r, b.r, f), lerp(a.g, b.g, f), lerp(a.b, b.b, f), lerp(a.a, b.a, f)};
}

// Bilinear between the four texel centres around s − (0.5, 0.5): across, then down.
inline Colour sampleLinear(const TextureView& t, double sx, double sy, bool repeat) {
  double x = sx - 0.5, y = sy - 0.5;
  double fx0 = std::floor(x), fy0 = std::floor(y);
  float fx = static_cast<float>(x - fx0), fy = static_cast<float>(y - fy0);
  int32_t x0 = texelIndex(fx0, t.width, repeat), x1 = texelIndex(fx0 + 1, t.width, repeat);
  int32_t y0 = texelIndex(fy0, t.height, repeat), y1 = texelIndex(fy0 + 1, t.height, repeat);
  const uint32_t* row0 = t.texels + static_cast<size_t>(y0) * static_cast<size_t>(t.width);
  const uint32_t* row1 = t.texels + static_cast<size_t>(y1) * static_cast<size_t>(t.width);
  Colour top = lerp(load(row0[x0]), load(row0[x1]), fx);
  Colour bottom = lerp(load(row1[x0]), load(row1[x1]), fx);
  return lerp(top, bottom, fy);
}

} // namespace render
