#pragma once
// Plain values that the display-list walk hands to a renderer.
#include <cmath>
#include <cstdint>

#include "render/BlendMode.h"

namespace render {

// 2-D affine map: (x, y) -> (a·x + c·y + tx, b·x + d·y + ty), in doubles.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // This map, then outer.
  Affine then(const Affine& outer) const {
    return {a * outer.a + b * outer.c, a * outer.b + b * outer.d, c * outer.a + d * outer.c,
            c * outer.b + d * outer.d, tx * outer.a + ty * outer.c + outer.tx, tx * outer.b + ty * outer.d + outer.ty};
  }
  double mapX(double x, double y) const { return a * x + c * y + tx; }
  double mapY(double x, double y) const { return b * x + d * y + ty; }
  double determinant() const { return a * d - b * c; }
  // The inverse; a singular map gives all zeros.
  Affine inverse() const {
    double det = determinant();
    if (det == 0 || !std::isfinite(det)) return {0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  bool axisAligned() const { return b == 0 && c == 0; }
  bool operator==(const Affine&) const = default;
};

// Colour change on straight values: channel' = channel × mul + off / 255 (channels on 0…1,
// offsets on 0…255), in the order red, green, blue, alpha.
struct ColorAdjust {
  double mul[4] = {1, 1, 1, 1};
  double off[4] = {0, 0, 0, 0};

  bool isIdentity() const {
    return mul[0] == 1 && mul[1] == 1 && mul[2] == 1 && mul[3] == 1 && off[0] == 0 && off[1] == 0 && off[2] == 0 &&
           off[3] == 0;
  }
  // This change applied after inner: multipliers multiply, offset = inner offset × mul + off.
  ColorAdjust after(const ColorAdjust& inner) const {
    ColorAdjust result;
    for (int i = 0; i < 4; ++i) {
      result.mul[i] = mul[i] * inner.mul[i];
      result.off[i] = inner.off[i] * mul[i] + off[i];
    }
    return result;
  }
  bool operator==(const ColorAdjust&) const = default;
};

// Window pixels whose centres are drawn: columns left…right−1, rows top…bottom−1.
struct PixelClip {
  int32_t left = 0, top = 0, right = 0, bottom = 0;

  bool isEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const PixelClip&) const = default;
  PixelClip intersect(const PixelClip& other) const {
    PixelClip r{left > other.left ? left : other.left, top > other.top ? top : other.top,
                right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom};
    if (r.isEmpty()) return {0, 0, 0, 0};
    return r;
  }
};

// The pixels whose centres lie in the window rectangle [left, right) × [top, bottom).
PixelClip pixelClipOf(double left, double top, double right, double bottom);

// Everything inherited down the tree at one object.
struct RenderState {
  Affine world;  // object space to window pixels
  ColorAdjust color;  // the concatenated colour transforms
  double alpha = 1;  // the product of the alphas
  BlendMode blend = BlendMode::NORMAL;
  PixelClip clip;  // the intersected scroll rectangles and the target
  bool smoothing = false;  // forces bilinear sampling of bitmaps (BitmapData.draw's flag)

  bool operator==(const RenderState&) const = default;
};

} // namespace render
