/*
 * Turns an object's colour transform and alpha into floats: solidColour applies the multipliers
 * and offsets from bitmapShading to a straight colour, clamps, and only then premultiplies by the
 * fill's own alpha and the object's.
 */
#include "render/StateShading.h"

namespace render {

Shading bitmapShading(const RenderState& state) {
  Shading s;
  s.alpha = static_cast<float>(state.alpha);
  s.colored = !state.color.isIdentity();
  for (int i = 0; i < 4; ++i) {
    s.mul[i] = static_cast<float>(state.color.mul[i]);
    // Offsets come in steps of 255 while colours here run from 0 to 1: 51 becomes 0.2.
    s.off[i] = static_cast<float>(state.color.off[i]) / 255.0f;
  }
  return s;
}

Colour solidColour(uint32_t rgb, double alpha, const RenderState& state) {
  float r = kUnit.value[rgb >> 16 & 0xFF], g = kUnit.value[rgb >> 8 & 0xFF], b = kUnit.value[rgb & 0xFF];
  float a = clampUnit(static_cast<float>(alpha));
  if (!state.color.isIdentity()) {
    Shading s = bitmapShading(state);
    r = clampUnit(r * s.mul[0] + s.off[0]);
    g = clampUnit(g * s.mul[1] + s.off[1]);
    b = clampUnit(b * s.mul[2] + s.off[2]);
    a = clampUnit(a * s.mul[3] + s.off[3]);
  }
  float worldAlpha = static_cast<float>(state.alpha);
  if (!(a > 0.0f)) return {};
  return {r * a * worldAlpha, g * a * worldAlpha, b * a * worldAlpha, a * worldAlpha};
}

} // namespace render
