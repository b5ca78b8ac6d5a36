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

// A sprite's frame pixels: an exact copy of a rectangle of its sheet, transparent elsewhere.
// Blended copies out of it may read the sheet instead; whatever happened to either bitmap since,
// they must give what a copy of the frame pixels' own pixels (a clone) gives, also once the
// sheet's rows are known as runs (from its second copy on).
TEST(BitmapDataCopy, ABlendedCopyOfACopiedRectangleEqualsOneOfItsOwnPixels) {
  struct Case {
    const char* name;
    uint32_t fill;     // the frame pixels before the copy into them
    bool changeSheet;  // after the copy
    bool changeFrame;
    bool dropSheet;
    bool opaqueTarget;
    Rectangle from;  // of the frame pixels
  } cases[] = {
      {"plain", 0u, false, false, false, false, Rectangle(0, 0, 10, 10)},
      {"part of the copied rectangle", 0u, false, false, false, false, Rectangle(4, 3, 5, 9)},
      {"only the transparent rest", 0u, false, false, false, false, Rectangle(0, 0, 2, 10)},
      {"not blank before the copy", 0x80FF00FFu, false, false, false, false, Rectangle(0, 0, 10, 10)},
      {"sheet changed after", 0u, true, false, false, false, Rectangle(0, 0, 10, 10)},
      {"frame pixels changed after", 0u, false, true, false, false, Rectangle(0, 0, 10, 10)},
      {"sheet gone", 0u, false, false, true, false, Rectangle(0, 0, 10, 10)},
      {"opaque target", 0u, false, false, false, true, Rectangle(1, 1, 8, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sheet = mixed(16, 16, 5);
    auto framePixels = make<BitmapData>(10, 10, true, c.fill);
    framePixels->copyPixels(sheet, Rectangle(3, 2, 6, 7), Point(2, 1));
    if (c.changeSheet) sheet->fillRect(Rectangle(0, 0, 16, 16), 0xFF00FF00u);
    if (c.changeFrame) framePixels->setPixel32(5, 5, 0x40FFFFFFu);
    if (c.dropSheet) sheet.reset();
    auto background = mixed(24, 20, 11);
    auto viaFrame = c.opaqueTarget ? make<BitmapData>(24, 20, false, 0x123456u) : background->clone();
    auto viaClone = viaFrame->clone();
    const Point at[] = {Point(1, 2), Point(18, -3), Point(7, 12)};  // the second and third cut by the edges
    for (const Point& point : at) {
      viaFrame->copyPixels(framePixels, c.from, point, nullptr, nullptr, true);
      viaClone->copyPixels(framePixels->clone(), c.from, point, nullptr, nullptr, true);
    }
    for (int32_t y = 0; y < 20; y++)
      for (int32_t x = 0; x < 24; x++)
        ASSERT_EQ(viaFrame->getPixel32(x, y), viaClone->getPixel32(x, y)) << x << ", " << y;
    expectCopyMatchesPixels(*viaFrame);
  }
}

} // namespace
