// Blended copies many times over one bitmap, as sprites reach a camera's buffer in blit mode:
// the premultiplied copy must stay that of the pixels, and a blended copy from another bitmap
// (which reads its cached premultiplied texels) must give what a copy within one bitmap gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/PixelMath.h"
#include "lumo/display/BitmapData.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "runtime/Make.h"

namespace {

using lumo::display::BitmapData;
using lumo::geom::Point;
using lumo::geom::Rectangle;
using runtime::make;

// Every alpha from opaque to transparent, with colours that vary by position.
std::shared_ptr<BitmapData> mixed(int32_t width, int32_t height, uint32_t seed) {
  auto bitmap = make<BitmapData>(width, height, true, 0u);
  uint32_t state = seed;
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) {
      state = state * 1664525u + 1013904223u;
      uint32_t alpha = (state >> 24) % 3 == 0 ? 0xFFu : (state >> 24) % 3 == 1 ? 0u : state >> 16 & 0xFFu;
      bitmap->setPixel32(x, y, alpha << 24 | (state & 0xFFFFFFu));
    }
  return bitmap;
}

void expectCopyMatchesPixels(const BitmapData& bitmap) {
  const std::vector<uint32_t>& copy = bitmap.premultipliedTexels();
  for (int32_t y = 0; y < bitmap.get_height(); y++)
    for (int32_t x = 0; x < bitmap.get_width(); x++)
      ASSERT_EQ(copy[static_cast<size_t>(y * bitmap.get_width() + x)],
                render::premultiply(bitmap.getPixel32(x, y)))
          << x << ", " << y;
}

TEST(BitmapDataCopy, ThePremultipliedCopyFollowsManyOverlappingCopies) {
  auto target = make<BitmapData>(64, 48, true, 0xFF102030u);
  target->premultipliedTexels();  // valid from here on: later writes are patched, not rebuilt
  auto sprite = mixed(8, 8, 1);
  for (int32_t i = 0; i < 200; i++)
    target->copyPixels(sprite, Rectangle(0, 0, 8, 8), Point((i * 7) % 60 - 2, (i * 5) % 44 - 2), nullptr, nullptr,
                       true);
  expectCopyMatchesPixels(*target);
  target->fillRect(Rectangle(10, 10, 3, 3), 0x80FF0000u);
  expectCopyMatchesPixels(*target);
}

TEST(BitmapDataCopy, ThePremultipliedCopyFollowsManySmallCopiesFarApart) {
  auto target = make<BitmapData>(200, 200, true, 0u);
  target->premultipliedTexels();
  auto dot = mixed(1, 1, 7);
  for (int32_t i = 0; i < 40; i++)  // more rectangles than are kept, covering far less than their bounds
    target->copyPixels(dot, Rectangle(0, 0, 1, 1), Point(i % 2 ? 199 - i : i, i * 5), nullptr, nullptr, true);
  for (int32_t i = 0; i < 40; i++) target->setPixel32(i * 3, 199 - i, 0x40FFFFFFu);
  expectCopyMatchesPixels(*target);
}

TEST(BitmapDataCopy, ABlendedCopyFromAnotherBitmapEqualsOneWithinABitmap) {
  auto source = mixed(16, 16, 3);
  auto background = mixed(16, 16, 9);
  // One bitmap holding the background on the left and the source on the right.
  auto both = make<BitmapData>(32, 16, true, 0u);
  both->copyPixels(background, Rectangle(0, 0, 16, 16), Point(0, 0));
  both->copyPixels(source, Rectangle(0, 0, 16, 16), Point(16, 0));
  both->copyPixels(both, Rectangle(16, 0, 16, 16), Point(0, 0), nullptr, nullptr, true);
  background->copyPixels(source, Rectangle(0, 0, 16, 16), Point(0, 0), nullptr, nullptr, true);
  for (int32_t y = 0; y < 16; y++)
    for (int32_t x = 0; x < 16; x++) ASSERT_EQ(background->getPixel32(x, y), both->getPixel32(x, y)) << x << ", " << y;
  // An opaque target keeps its alpha whatever the source.
  auto opaque = make<BitmapData>(16, 16, false, 0x334455u);
  opaque->copyPixels(source, Rectangle(0, 0, 16, 16), Point(0, 0), nullptr, nullptr, true);
  for (int32_t y = 0; y < 16; y++)
    for (int32_t x = 0; x < 16; x++) ASSERT_EQ(opaque->getPixel32(x, y) >> 24, 0xFFu);
}

} // namespace
