#pragma once
// The colour steps an object's inherited state gives its bitmaps and solid fills, in the quad
// shader's order (both back ends use them).
#include <cstdint>

#include "render/PixelMath.h"
#include "render/RenderTypes.h"

namespace render {

// The shading of a bitmap drawn with an object's colour transform and alpha.
Shading bitmapShading(const RenderState& state);
// A solid colour 0xRRGGBB with alpha under an object's colour transform and alpha, premultiplied.
Colour solidColour(uint32_t rgb, double alpha, const RenderState& state);

} // namespace render
