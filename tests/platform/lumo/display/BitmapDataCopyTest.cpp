// Blended copies many times over one bitmap, as sprites reach a camera's buffer in blit mode:
// the premultiplied copy must stay that of the pixels, and a blended copy from another bitmap
// (which reads its cached premultiplied texels) must give what a copy within one bitmap gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "render/PixelMath.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/BlendMode.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Matrix.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "platform/support/FigureSheet.h"
#include "runtime/Make.h"

namespace {

using lumo::display::BitmapData;
using lumo::display::BlendMode;
using lumo::geom::Matrix;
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

// A frame of a large sheet blends from its own pixels, so the sheet is not held premultiplied a
// second time for it; once the sheet's copy is made anyway, the frame reads the sheet. Both give
// the pixels a copy of the frame's own pixels gives.
TEST(BitmapDataCopy, AFrameOfALargeSheetBlendsWithoutMakingTheSheetsCopy) {
  auto sheet = mixed(80, 60, 3);
  auto framePixels = make<BitmapData>(10, 10, true, 0u);
  framePixels->copyPixels(sheet, Rectangle(30, 20, 10, 10), Point(0, 0));
  for (bool sheetCopyMade : {false, true}) {
    SCOPED_TRACE(sheetCopyMade);
    if (sheetCopyMade) sheet->premultipliedTexels();
    auto viaFrame = mixed(24, 20, 11);
    auto viaClone = viaFrame->clone();
    for (const Point& point : {Point(1, 2), Point(18, -3)}) {
      viaFrame->copyPixels(framePixels, Rectangle(0, 0, 10, 10), point, nullptr, nullptr, true);
      viaClone->copyPixels(framePixels->clone(), Rectangle(0, 0, 10, 10), point, nullptr, nullptr, true);
    }
    EXPECT_EQ(sheet->_holdsPremultipliedCopy(), sheetCopyMade);
    for (int32_t y = 0; y < 20; y++)
      for (int32_t x = 0; x < 24; x++)
        ASSERT_EQ(viaFrame->getPixel32(x, y), viaClone->getPixel32(x, y)) << x << ", " << y;
  }
}

void expectSamePixels(const BitmapData& a, const BitmapData& b) {
  ASSERT_EQ(a.get_width(), b.get_width());
  for (int32_t y = 0; y < a.get_height(); y++)
    for (int32_t x = 0; x < a.get_width(); x++) ASSERT_EQ(a.getPixel32(x, y), b.getPixel32(x, y)) << x << ", " << y;
}

// A draw moved by whole pixels, unscaled, takes a shorter road than the renderer (a clip of the
// whole bitmap keeps it on the renderer's): both must leave the same pixels.
TEST(BitmapDataCopy, ADrawByWholePixelsEqualsOneThroughTheRenderer) {
  struct Case {
    const char* name;
    std::optional<BlendMode> blend;
    bool opaqueTarget;
    double x, y;
  } cases[] = {
      {"no blend mode", std::nullopt, false, 3, 2},
      {"normal", BlendMode::NORMAL, false, 5, 4},
      {"layer draws as normal", BlendMode::LAYER, false, 0, 0},
      {"cut by the top left", BlendMode::NORMAL, false, -4, -3},
      {"cut by the bottom right", std::nullopt, false, 20, 15},
      {"opaque target", BlendMode::NORMAL, true, 6, 1},
  };
  auto source = mixed(12, 10, 21);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto shorter = c.opaqueTarget ? make<BitmapData>(24, 20, false, 0x123456u) : mixed(24, 20, 4);
    auto renderer = shorter->clone();
    Matrix at(1, 0, 0, 1, c.x, c.y);
    const Rectangle whole(0, 0, 24, 20);
    shorter->draw(source, &at, nullptr, c.blend);
    renderer->draw(source, &at, nullptr, c.blend, &whole);
    expectSamePixels(*shorter, *renderer);
    expectCopyMatchesPixels(*shorter);
  }
}

// Drawn into, a bitmap whose premultiplied copy has rectangles still to patch makes the copy right
// only where the draw reaches: the pixels must be what a fresh copy gives, and so must the copy.
TEST(BitmapDataCopy, ADrawIntoPartOfABitmapEqualsOneIntoAFreshCopy) {
  auto sprite = mixed(9, 7, 13);
  auto target = make<BitmapData>(64, 48, true, 0xFF203040u);
  target->premultipliedTexels();
  for (int32_t i = 0; i < 30; i++)  // pending rectangles, some where the draws below land
    target->copyPixels(sprite, Rectangle(0, 0, 9, 7), Point((i * 11) % 60 - 3, (i * 7) % 44), nullptr, nullptr, true);
  for (const Point& under : {Point(27, 9), Point(31, 15), Point(51, 31), Point(56, 36)})
    target->copyPixels(mixed(9, 7, 19), Rectangle(0, 0, 9, 7), under, nullptr, nullptr, true);
  auto fresh = target->clone();
  Matrix turned(0.8, 0.6, -0.6, 0.8, 30.25, 10.5);
  Matrix scaled(2.5, 0, 0, 1.5, 50.5, 30.75);
  Matrix outside(1, 0, 0, 1, 0.5, 60);
  for (const Matrix* m : {&turned, &scaled, &outside}) {
    target->draw(sprite, m);
    fresh->draw(sprite, m);
  }
  expectSamePixels(*target, *fresh);
  expectCopyMatchesPixels(*target);
}

// Filled again with the value of its last whole fill, a bitmap rewrites only what was written
// since; every road that writes pixels must be seen.
// A sprite's frame pixels painted anew leave their premultiplied copy stale everywhere: a blended
// copy then reads them straight, and must give what it gives from the patched copy.
TEST(BitmapDataCopy, ABlendedCopyOfPixelsWrittenOverSinceTheirCopyEqualsOneFromThePatchedCopy) {
  auto frame = mixed(23, 17, 21);
  frame->premultipliedTexels();
  frame->copyPixels(mixed(23, 17, 22), Rectangle(0, 0, 23, 17), Point(0, 0));
  auto straight = mixed(30, 20, 23);
  auto patched = straight->clone();
  ASSERT_NE(frame->straightTexelsWhileStale(), nullptr);  // the copy waits for its patch
  straight->copyPixels(frame, Rectangle(0, 0, 23, 17), Point(4, 2), nullptr, nullptr, true);
  // The second copy at that version patches the copy, for its runs.
  straight->copyPixels(frame, Rectangle(0, 0, 23, 17), Point(5, 1), nullptr, nullptr, true);
  EXPECT_EQ(frame->straightTexelsWhileStale(), nullptr);
  patched->copyPixels(frame, Rectangle(0, 0, 23, 17), Point(4, 2), nullptr, nullptr, true);
  patched->copyPixels(frame, Rectangle(0, 0, 23, 17), Point(5, 1), nullptr, nullptr, true);
  for (int32_t y = 0; y < 20; y++)
    for (int32_t x = 0; x < 30; x++) ASSERT_EQ(straight->getPixel32(x, y), patched->getPixel32(x, y)) << x << ", " << y;
}

TEST(BitmapDataCopy, ARefillWithTheSameValueRestoresEveryWrittenPixel) {
  const uint32_t fill = 0xFF336699u;
  auto sprite = mixed(9, 7, 17);
  const Rectangle whole(0, 0, 40, 30);
  auto target = make<BitmapData>(40, 30, true, fill);
  target->premultipliedTexels();
  Matrix scaled(2, 0, 0, 2, 3.5, 4.5);
  for (int round = 0; round < 3; round++) {
    for (int32_t i = 0; i < 25; i++)  // more rectangles than are kept
      target->copyPixels(sprite, Rectangle(0, 0, 9, 7), Point((i * 13) % 36, (i * 5) % 26), nullptr, nullptr, true);
    target->setPixel32(39, 29, 0x12345678u);
    target->fillRect(Rectangle(1, 1, 2, 2), 0u);
    target->colorTransform(Rectangle(20, 0, 5, 5), lumo::geom::ColorTransform(0.5, 0.5, 0.5, 1, 10, 0, 0, 0));
    target->draw(sprite, &scaled);
    if (round == 1) target->_pixelsForWrite()[5] = 0xFF000000u;  // untracked: the next fill is whole
    target->fillRect(whole, fill);
    for (int32_t y = 0; y < 30; y++)
      for (int32_t x = 0; x < 40; x++) ASSERT_EQ(target->getPixel32(x, y), fill) << round << ": " << x << ", " << y;
    expectCopyMatchesPixels(*target);
  }
  target->fillRect(whole, 0xFF000000u);  // another value: every pixel
  EXPECT_EQ(target->getPixel32(17, 13), 0xFF000000u);
  expectCopyMatchesPixels(*target);
}

} // namespace

// A scratch bitmap filled whole and copied blended over another (a camera's fill in blit mode) is
// read as its one colour, without its pixels or a premultiplied copy of them, and blends exactly
// as a bitmap of the same pixels read pixel by pixel.
TEST(BitmapDataCopy, ABitmapFilledWholeBlendsAsItsPixelsWouldWithoutHoldingThem) {
  for (uint32_t color : {0x99000000u, 0x80FF4020u, 0x01FFFFFFu, 0xFF336699u, 0x00FFFFFFu}) {
    for (bool transparentTarget : {true, false}) {
      SCOPED_TRACE(testing::Message() << std::hex << color << (transparentTarget ? " onto transparent" : " onto opaque"));
      auto filled = make<BitmapData>(40, 30, true, 0u);
      filled->fillRect(Rectangle(0, 0, 40, 30), color);
      // The same pixels, written one by one after the fill: read as pixels.
      auto written = make<BitmapData>(40, 30, true, 0u);
      written->fillRect(Rectangle(0, 0, 40, 30), color);
      written->setPixel32(0, 0, color);
      auto target = [transparentTarget] {
        auto bitmap = make<BitmapData>(40, 30, transparentTarget, 0u);
        bitmap->copyPixels(mixed(40, 30, 7), Rectangle(0, 0, 40, 30), Point(0, 0));
        return bitmap;
      };
      auto viaFill = target(), viaPixels = target();
      // Blended again and again, as every frame does: a source copied more than once at one
      // version is where the copy may be cut to where its pixels show.
      for (int i = 0; i < 3; i++) {
        viaFill->copyPixels(filled, Rectangle(3, 2, 30, 20), Point(5, 4), nullptr, nullptr, true);
        viaPixels->copyPixels(written, Rectangle(3, 2, 30, 20), Point(5, 4), nullptr, nullptr, true);
      }
      EXPECT_FALSE(filled->_holdsPremultipliedCopy());
      EXPECT_FALSE(filled->_holdsPixelMemory());
      for (int32_t y = 0; y < 30; y++)
        for (int32_t x = 0; x < 40; x++) ASSERT_EQ(viaFill->getPixel32(x, y), viaPixels->getPixel32(x, y)) << x << ", " << y;
      expectCopyMatchesPixels(*viaFill);
    }
  }
}

// A blended copy out of a bitmap copied from before at its version is cut to where its pixels
// show: each frame of a sheet (fringes of alpha 1 and 254, figures touching their frame's and
// their cells' edges, an empty frame) onto opaque and translucent pixels, inside the target and
// reaching past its edges, writes what the same copy writes whole, out of a sheet copied once.
TEST(BitmapDataCopy, ABlendedCopyCutToWhereItsFrameShowsWritesWhatTheWholeCopyWrites) {
  const int32_t places[][2] = {{5, 4}, {0, 0}, {-3, 7}, {30, 21}, {13, -5}};
  for (uint32_t fringe : {1u, 254u})
    for (bool opaque : {true, false}) {
      SCOPED_TRACE(testing::Message() << "fringe " << fringe << (opaque ? ", onto opaque" : ", onto translucent"));
      auto target = [&] {
        auto bitmap = make<BitmapData>(40, 30, true, 0u);
        bitmap->copyPixels(mixed(40, 30, opaque ? 3 : 5), Rectangle(0, 0, 40, 30), Point(0, 0));
        if (opaque) bitmap->fillRect(Rectangle(0, 0, 40, 30), 0xFF304050u);
        return bitmap;
      };
      auto sheet = support::figureSheet(fringe);
      target()->copyPixels(sheet, Rectangle(0, 0, 48, 48), Point(0, 0), nullptr, nullptr, true);  // copied before
      for (int32_t frame = 0; frame < 9; frame++)
        for (const auto& place : places) {
          const Rectangle rect(frame % 3 * 16, frame / 3 * 16, 16, 16);
          auto cut = target(), whole = target();
          cut->copyPixels(sheet, rect, Point(place[0], place[1]), nullptr, nullptr, true);
          whole->copyPixels(support::figureSheet(fringe), rect, Point(place[0], place[1]), nullptr, nullptr, true);
          for (int32_t y = 0; y < 30; y++)
            for (int32_t x = 0; x < 40; x++)
              ASSERT_EQ(cut->getPixel32(x, y), whole->getPixel32(x, y))
                  << "frame " << frame << " at " << place[0] << ", " << place[1] << ": " << x << ", " << y;
        }
    }
}

// A whole fill written in part afterwards, or read, reads as the fill everywhere else.
TEST(BitmapDataCopy, AWholeFillReadsAsTheFillAfterPartialWrites) {
  auto bitmap = make<BitmapData>(16, 8, true, 0xFF00FF00u);
  bitmap->fillRect(Rectangle(0, 0, 16, 8), 0x80102030u);
  bitmap->fillRect(Rectangle(2, 2, 3, 3), 0xFFFF0000u);
  bitmap->setPixel32(15, 7, 0xFF0000FFu);
  for (int32_t y = 0; y < 8; y++)
    for (int32_t x = 0; x < 16; x++) {
      const bool red = x >= 2 && x < 5 && y >= 2 && y < 5;
      const uint32_t expected = red ? 0xFFFF0000u : x == 15 && y == 7 ? 0xFF0000FFu : 0x80102030u;
      ASSERT_EQ(bitmap->getPixel32(x, y), expected) << x << ", " << y;
    }
  auto clone = bitmap->clone();
  bitmap->fillRect(Rectangle(0, 0, 16, 8), 0xFFFFFFFFu);
  EXPECT_EQ(clone->getPixel32(0, 0), 0x80102030u);
  EXPECT_EQ(clone->getPixel32(3, 3), 0xFFFF0000u);
  auto opaque = make<BitmapData>(4, 4, false, 0xFF000000u);
  opaque->fillRect(Rectangle(0, 0, 4, 4), 0x20FFFFFFu);
  EXPECT_EQ(opaque->getPixel32(1, 1), 0xFFFFFFFFu);
  expectCopyMatchesPixels(*opaque);
}
