#pragma once
// Small stages with the pixels they must show, drawn by every back end: the software renderer
// must match exactly, the GL one within a small tolerance. Each call makes fresh objects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lumo/display/BitmapData.h"
#include "lumo/display/Stage.h"

namespace support {

struct ExpectedPixel {
  int32_t x;
  int32_t y;
  uint32_t argb;  // read back straight; every scene is opaque
};

struct RenderScene {
  std::string name;
  std::shared_ptr<lumo::display::Stage> stage;
  std::vector<ExpectedPixel> expected;
};

std::vector<RenderScene> makeRenderScenes();

// A bitmap from rows of 0xAARRGGBB values.
std::shared_ptr<lumo::display::BitmapData> bitmapOf(int32_t width, int32_t height, std::vector<uint32_t> argb);
// width × height 0xAARRGGBB texels from a seeded sequence: of 16 kinds, those below opaqueBelow
// opaque, then those below clearBelow transparent, the rest translucent, in an irregular mix.
std::vector<uint32_t> mixedTexels(int32_t width, int32_t height, uint32_t seed, uint32_t opaqueBelow,
                                  uint32_t clearBelow);
// Its pixels as rows of 0xAARRGGBB values, read as every reader reads them.
std::vector<uint32_t> pixelsOf(const lumo::display::BitmapData& bitmap);

// The stage's frame through the software renderer, as a straight-alpha bitmap.
std::shared_ptr<lumo::display::BitmapData> renderWithSoftware(lumo::display::Stage& stage);

} // namespace support
