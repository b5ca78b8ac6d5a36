#pragma once
// Source-over for a run of texels, four at a time where the four are each opaque or fully
// transparent (most of a sprite): those need no float blending, opaque ones replace the pixel and
// transparent ones leave it. A group with a translucent texel goes to the caller's blend one
// texel at a time. Four lanes are one SSE2 register; wider generic vectors would be split through
// memory on machines without AVX.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/PixelMath.h"

namespace render {

typedef uint32_t Lanes4 __attribute__((vector_size(16)));

// One bit per lane of a comparison's result, lane 0 lowest.
inline unsigned laneBits(Lanes4 mask) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(mask)));
#else
  return mask[0] >> 31 | (mask[1] >> 31) << 1 | (mask[2] >> 31) << 2 | (mask[3] >> 31) << 3;
#endif
}

// Copies count pixels, 16 bytes at a time, inline: the runs are short (a sprite's row), and a
// call into memcpy would cost more than the copy. Up to 16 pixels go without a loop, in stores
// from both ends that overlap in the middle, so that rows of changing length (a round sprite's)
// do not mispredict a loop's end on every row; longer runs go 16 at a time, the last 16 again
// overlapping the ones before.
inline void copyRun(uint32_t* out, const uint32_t* in, size_t count) {
  auto copy4 = [&](size_t at) {
    Lanes4 v;
    std::memcpy(&v, in + at, sizeof v);
    std::memcpy(out + at, &v, sizeof v);
  };
  if (count < 4) {
    for (size_t i = 0; i < count; ++i) out[i] = in[i];
    return;
  }
  if (count <= 8) {
    copy4(0);
    copy4(count - 4);
    return;
  }
  if (count <= 16) {
    copy4(0);
    copy4(4);
    copy4(count - 8);
    copy4(count - 4);
    return;
  }
  for (size_t i = 0; i + 16 < count; i += 16) {
    copy4(i);
    copy4(i + 4);
    copy4(i + 8);
    copy4(i + 12);
  }
  copy4(count - 16);
  copy4(count - 12);
  copy4(count - 8);
  copy4(count - 4);
}

// count copies of one pixel, 16 bytes a store (std::fill stores them one by one).
inline void fillRun(uint32_t* out, uint32_t value, size_t count) {
  const Lanes4 v = {value, value, value, value};
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::memcpy(out + i, &v, sizeof v);
    std::memcpy(out + i + 4, &v, sizeof v);
  }
  for (; i < count; ++i) out[i] = value;
}

// Four texels from in on, Step apart: in[0], in[Step], in[2 × Step], in[3 × Step]. Two texels
// apart (a bitmap drawn at half its size) they come out of two loads, the second starting at in[3]
// so that nothing past in[6] is read.
template <size_t Step>
inline Lanes4 loadLanes(const uint32_t* in) {
  Lanes4 v;
  if constexpr (Step == 1) {
    std::memcpy(&v, in, sizeof v);
  } else if constexpr (Step == 2) {
    Lanes4 low, high;
    std::memcpy(&low, in, sizeof low);
    std::memcpy(&high, in + 3, sizeof high);
    v = __builtin_shufflevector(low, high, 0, 2, 5, 7);
  } else {
    v = Lanes4{in[0], in[Step], in[2 * Step], in[3 * Step]};
  }
  return v;
}

// Source-over of count texels, pixel k taking texel in[k × Step], onto the pixels at out, or, with
// Cleared, onto pixels of the colour `cleared` (a row cleared as it is drawn, which is then written
// once): every pixel is written, as a clear and then the run would leave it.
template <size_t Step, bool Cleared, class Opaque, class Translucent>
inline void overRunOf(uint32_t* out, const uint32_t* in, size_t count, uint32_t cleared, Opaque&& opaque,
                      Translucent&& translucent) {
  auto one = [&](size_t k) {
    const uint32_t texel = in[k * Step];
    uint32_t a = texel >> 24;
    if constexpr (Cleared) out[k] = cleared;
    if (a - 1u < 254u)
      translucent(out[k], texel);
    else if (a != 0)
      out[k] = opaque(texel);
  };
  const Lanes4 under = {cleared, cleared, cleared, cleared};
  size_t i = 0;
  auto opaqueBlocks = [&](size_t end) {
    // Sixteen opaque texels (an opaque bitmap, a sprite's middle) cost one test of their
    // alphas together, not four.
    for (; i + 16 <= end; i += 16) {
      const Lanes4 a = loadLanes<Step>(in + i * Step), b = loadLanes<Step>(in + (i + 4) * Step),
                   c = loadLanes<Step>(in + (i + 8) * Step), d = loadLanes<Step>(in + (i + 12) * Step);
      if (laneBits(reinterpret_cast<Lanes4>((a & b & c & d) < 0xFF000000u))) return;
      const Lanes4 out4[4] = {opaque(a), opaque(b), opaque(c), opaque(d)};
      std::memcpy(out + i, out4, sizeof out4);
    }
  };
  for (; i + 4 <= count; i += 4) {
    if (i % 16 == 0) {
      opaqueBlocks(count);
      if (i + 4 > count) break;
    }
    Lanes4 texels = loadLanes<Step>(in + i * Step), pixels;
    Lanes4 alpha = texels >> 24;
    if (laneBits(reinterpret_cast<Lanes4>(alpha - 1u < 254u))) {
      for (size_t k = i; k < i + 4; ++k) one(k);
      continue;
    }
    Lanes4 shown = reinterpret_cast<Lanes4>(alpha != 0u);
    unsigned shownBits = laneBits(shown);
    if (shownBits == 0xF) {
      pixels = opaque(texels);
    } else if constexpr (Cleared) {
      pixels = (opaque(texels) & shown) | (under & ~shown);
    } else {
      if (shownBits == 0) continue;
      // Only a partly covered group reads the pixels: a read waits for memory, a write does not.
      std::memcpy(&pixels, out + i, sizeof pixels);
      pixels = (opaque(texels) & shown) | (pixels & ~shown);
    }
    std::memcpy(out + i, &pixels, sizeof pixels);
  }
  for (; i < count; ++i) one(i);
}

// `opaque` maps an opaque texel (or four, as Lanes4) to the pixel it writes; `translucent(pixel,
// texel)` blends a texel whose alpha lies strictly between 0 and 255. Alpha is the top byte of a
// texel, as in both premultiplied RGBA8 and straight 0xAARRGGBB. Pixel k takes texel in[k × Step].
template <size_t Step = 1, class Opaque, class Translucent>
inline void overRun(uint32_t* out, const uint32_t* in, size_t count, Opaque&& opaque, Translucent&& translucent) {
  overRunOf<Step, false>(out, in, count, 0u, opaque, translucent);
}

// The same onto pixels of the colour `cleared`, whatever out holds.
template <size_t Step = 1, class Opaque, class Translucent>
inline void overRunOnto(uint32_t* out, const uint32_t* in, size_t count, uint32_t cleared, Opaque&& opaque,
                        Translucent&& translucent) {
  overRunOf<Step, true>(out, in, count, cleared, opaque, translucent);
}

// 0xAARRGGBB and RGBA8 (0xAABBGGRR as a number) into each other: red and blue change places.
template <class Pixels>
inline Pixels swapRedBlue(Pixels p) {
#if defined(__SSE2__)
  if constexpr (std::is_same_v<Pixels, Lanes4>) {
    // The two halves of each texel change places (AARR GGBB to GGBB AARR), which puts red and
    // blue where the other was: two shuffles in place of four shifts and masks.
    const __m128i v = reinterpret_cast<__m128i>(p);
    const __m128i halves = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);
    return reinterpret_cast<Lanes4>(
        _mm_or_si128(_mm_and_si128(halves, _mm_set1_epi32(0x00FF00FF)), _mm_and_si128(v, _mm_set1_epi32(int(0xFF00FF00u)))));
  }
#endif
  return (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
}

inline void swapRedBlueRun(uint32_t* out, const uint32_t* in, size_t count) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    Lanes4 pixels;
    std::memcpy(&pixels, in + i, sizeof pixels);
    pixels = swapRedBlue(pixels);
    std::memcpy(out + i, &pixels, sizeof pixels);
  }
  for (; i < count; ++i) out[i] = swapRedBlue(in[i]);
}

// Straight 0xAARRGGBB pixels to premultiplied RGBA8, as premultiply does one at a time: opaque
// pixels only swap red and blue, transparent ones become 0.
inline void premultiplyRun(uint32_t* out, const uint32_t* in, size_t count) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    Lanes4 pixels;
    std::memcpy(&pixels, in + i, sizeof pixels);
    Lanes4 alpha = pixels >> 24;
    if (laneBits(reinterpret_cast<Lanes4>(alpha - 1u < 254u))) {
      for (size_t k = i; k < i + 4; ++k) out[k] = premultiply(in[k]);
      continue;
    }
    Lanes4 shown = reinterpret_cast<Lanes4>(alpha != 0u);
    pixels = swapRedBlue(pixels) & shown;
    std::memcpy(out + i, &pixels, sizeof pixels);
  }
  for (; i < count; ++i) out[i] = premultiply(in[i]);
}

} // namespace render
