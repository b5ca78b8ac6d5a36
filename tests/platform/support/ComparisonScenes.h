#pragma once
// Larger stages that exercise what the small expected-pixel scenes do not (every drawn blend
// mode, colour transforms on bitmaps and fills, half-pixel scales, mirrored, turned and
// fractional quads, strokes, triangles, bitmap fills, nested clips, smoothing). They carry no
// expected pixels: a second back end is compared with the software renderer on every pixel.
#include <vector>

#include "platform/support/RenderScenes.h"

namespace support {

std::vector<RenderScene> makeComparisonScenes();

// A width × height bitmap of varied colours and alphas, transparent texels included.
std::shared_ptr<lumo::display::BitmapData> patternBitmap(int32_t width, int32_t height);

} // namespace support
