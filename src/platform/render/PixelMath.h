#pragma once
// Pixel formats and the per-pixel arithmetic of the software renderer. Premultiplied pixels are
// RGBA8 (bytes R, G, B, A in memory, so a little-endian uint32_t reads 0xAABBGGRR); colour maths
// runs in 32-bit floats on 0…1 in the order the quad shader gives.
#include <bit>
#include <cstdint>

#include "render/BlendMode.h"

namespace render {

static_assert(std::endian::native == std::endian::little, "pixels are packed for little-endian machines");

inline uint32_t packRGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }
inline uint32_t alphaOfRGBA(uint32_t rgba) { return rgba >> 24; }

// Straight 0xAARRGGBB to premultiplied RGBA8: p = (c × a + 127) / 255.
inline uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 255) return packRGBA(argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, 255);
  if (a == 0) return 0;
  return packRGBA(((argb >> 16 & 0xFF) * a + 127) / 255, ((argb >> 8 & 0xFF) * a + 127) / 255,
                  ((argb & 0xFF) * a + 127) / 255, a);
}

// Premultiplied RGBA8 to straight 0xAARRGGBB: c = (p × 255 + a / 2) / a, at most 255; alpha 0 gives 0.
inline uint32_t unpremultiply(uint32_t rgba) {
  uint32_t a = rgba >> 24;
  if (a == 0) return 0;
  uint32_t r = rgba & 0xFF, g = rgba >> 8 & 0xFF, b = rgba >> 16 & 0xFF;
  if (a != 255) {
    r = (r * 255 + a / 2) / a;
    g = (g * 255 + a / 2) / a;
    b = (b * 255 + a / 2) / a;
    r = r > 255 ? 255 : r;
    g = g > 255 ? 255 : g;
    b = b > 255 ? 255 : b;
  }
  return a << 24 | r << 16 | g << 8 | b;
}

// byte / 255 as a float, for every byte.
struct UnitTable {
  float value[256];
  constexpr UnitTable() : value() {
    for (int i = 0; i < 256; ++i) value[i] = static_cast<float>(i) / 255.0f;
  }
};
inline constexpr UnitTable kUnit{};

// Rounds half up to 8 bits: floor(v × 255 + 0.5), held to 0…255 (NaN gives 0). The one place where
// the renderer turns a colour into an integer.
inline uint32_t quantize(float v) {
  float scaled = v * 255.0f + 0.5f;
  if (!(scaled >= 1.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<uint32_t>(scaled);
}

// A premultiplied colour on 0…1.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};

inline Colour load(uint32_t rgba) {
  return {kUnit.value[rgba & 0xFF], kUnit.value[rgba >> 8 & 0xFF], kUnit.value[rgba >> 16 & 0xFF],
          kUnit.value[rgba >> 24]};
}
inline uint32_t store(const Colour& c) { return packRGBA(quantize(c.r), quantize(c.g), quantize(c.b), quantize(c.a)); }

// The same steps four channels at a time (GCC/Clang vector extensions): each lane does exactly
// the IEEE operations of the scalar code, so results are bit for bit the same.
typedef float Vec4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

inline Vec4 loadVec(uint32_t rgba) {
  return Vec4{kUnit.value[rgba & 0xFF], kUnit.value[rgba >> 8 & 0xFF], kUnit.value[rgba >> 16 & 0xFF],
              kUnit.value[rgba >> 24]};
}
inline Vec4 vecOf(const Colour& c) { return Vec4{c.r, c.g, c.b, c.a}; }
inline uint32_t storeVec(Vec4 v) {
  Vec4 scaled = v * 255.0f + 0.5f;
  scaled = scaled >= 1.0f ? scaled : 0.0f;
  scaled = scaled >= 255.0f ? 255.0f : scaled;
  Int4 bytes = __builtin_convertvector(scaled, Int4);
  return packRGBA(static_cast<uint32_t>(bytes[0]), static_cast<uint32_t>(bytes[1]), static_cast<uint32_t>(bytes[2]),
                  static_cast<uint32_t>(bytes[3]));
}
// NORMAL: s + d × (1 − sa) on a stored pixel.
inline uint32_t overNormal(Vec4 s, uint32_t dest) { return storeVec(s + loadVec(dest) * (1.0f - s[3])); }

inline float clampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The blend equations of the drawn modes, on premultiplied colours (GL factors in brackets).
template <render::BlendMode Mode>
inline Colour blend(const Colour& s, const Colour& d) {
  using render::BlendMode;
  if constexpr (Mode == BlendMode::ADD) {  // ONE, ONE
    return {s.r + d.r, s.g + d.g, s.b + d.b, s.a + d.a};
  } else if constexpr (Mode == BlendMode::MULTIPLY) {  // DST_COLOR, ONE_MINUS_SRC_ALPHA
    float k = 1.0f - s.a;
    return {s.r * d.r + d.r * k, s.g * d.g + d.g * k, s.b * d.b + d.b * k, s.a * d.a + d.a * k};
  } else if constexpr (Mode == BlendMode::SCREEN) {  // ONE, ONE_MINUS_SRC_COLOR
    return {s.r + d.r * (1.0f - s.r), s.g + d.g * (1.0f - s.g), s.b + d.b * (1.0f - s.b), s.a + d.a * (1.0f - s.a)};
  } else {  // NORMAL: ONE, ONE_MINUS_SRC_ALPHA
    float k = 1.0f - s.a;
    return {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
  }
}

// How a sampled premultiplied texel becomes the source colour (the quad shader's fragment steps).
struct Shading {
  bool passThrough = false;  // hasTransform false: the texel as sampled
  bool colored = false;
  float alpha = 1;
  float mul[4] = {1, 1, 1, 1};
  float off[4] = {0, 0, 0, 0};  // already divided by 255
};

inline Colour shade(const Colour& texel, const Shading& s) {
  if (s.passThrough) return texel;
  if (texel.a == 0.0f) return {};
  if (!s.colored) return {texel.r * s.alpha, texel.g * s.alpha, texel.b * s.alpha, texel.a * s.alpha};
  float r = texel.r / texel.a, g = texel.g / texel.a, b = texel.b / texel.a, a = texel.a;
  r = clampUnit(r * s.mul[0] + s.off[0]);
  g = clampUnit(g * s.mul[1] + s.off[1]);
  b = clampUnit(b * s.mul[2] + s.off[2]);
  a = clampUnit(a * s.mul[3] + s.off[3]);
  if (!(a > 0.0f)) return {};
  return {r * a * s.alpha, g * a * s.alpha, b * a * s.alpha, a * s.alpha};
}

} // namespace render
