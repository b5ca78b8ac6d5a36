#pragma once
// The quad scene both renderer benchmarks draw: 32 × 32 sprites at pseudo-random whole-pixel
// positions over a 960 × 540 frame, recorded as drawQuads under the quad shader's parameters.
#include <cstdint>
#include <memory>
#include <vector>

#include "lumo/display/BitmapData.h"
#include "lumo/display/Graphics.h"

namespace bench {

constexpr int32_t kWidth = 960;
constexpr int32_t kHeight = 540;
constexpr int32_t kSprite = 32;

// Opaque body, half-transparent rim, transparent corners: copy, blend and skip all run.
std::shared_ptr<lumo::display::BitmapData> spriteTexture(uint32_t rgb);
// An opaque disc with transparent corners, as the moving-sprites benchmark and testsprite2 draw.
std::shared_ptr<lumo::display::BitmapData> discTexture(uint32_t rgb);
// One batch of count quads for one texture; more textures alternate, one batch per quad.
std::shared_ptr<lumo::display::Graphics> recordQuads(
    int64_t count, const std::vector<std::shared_ptr<lumo::display::BitmapData>>& textures);

} // namespace bench
