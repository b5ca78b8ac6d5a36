/*
 * Pins the pixel-level contract of BitmapData: exact ARGB results for construction, fills, copies,
 * draws and colour transforms, and the bookkeeping behind them. Most tests build tiny bitmaps with
 * bitmapOf or make, run one operation and compare straight, unpremultiplied values. Three
 * mechanisms run through the later tests: a version number that moves when pixels change, a
 * premultiplied copy derived from the pixels, and a remake callback that lets the pixels
 * themselves be dropped and rebuilt. A release may discard derived or rebuildable data but must
 * leave the version alone, since the visible pixels stay the same. The closing tests check the
 * conversion arithmetic over whole ranges of input and the loading of pixels from an image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "render/PixelMath.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Sprite.h"
#include "platform/support/RenderScenes.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"

using lumo::display::BitmapData;
using render::BlendMode;
using lumo::geom::ColorTransform;
using lumo::geom::Matrix;
using lumo::geom::Point;
using lumo::geom::Rectangle;
using runtime::make;
using support::bitmapOf;
using support::pixelsOf;

namespace {

TEST(BitmapData, TransparentKeepsTheFillAsGivenAndOpaqueForcesAlpha) {
  EXPECT_EQ(make<BitmapData>(2, 1, true, 0x7F000000u)->getPixel32(1, 0), 0x7F000000u);
  // Opaque bitmaps discard the alpha given to them and store 0xFF, both in the constructor's fill
  // and in later writes: 0x12345678 reads back as 0xFF345678, its colour bytes untouched.
  auto opaque = make<BitmapData>(2, 1, false, 0x00345Eu);
  EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF00345Eu);
  opaque->setPixel32(1, 0, 0x12345678u);
  EXPECT_EQ(opaque->getPixel32(1, 0), 0xFF345678u);
  // Leaving out the transparency flag and the fill gives solid white.
  EXPECT_EQ(make<BitmapData>(1, 1)->getPixel32(0, 0), 0xFFFFFFFFu);
}

// Each side is handled by itself: a width of -3 becomes 0 while the height of 4 stays. The limit
// is inclusive, so 16384 is accepted and 16385 throws.
TEST(BitmapData, NegativeSizesGiveNothingAndHugeOnesThrow) {
  auto empty = make<BitmapData>(-3, 4);
  EXPECT_EQ(empty->get_width(), 0);
  EXPECT_EQ(empty->get_height(), 4);
  EXPECT_THROW(make<BitmapData>(16385, 1), runtime::Exception);
  EXPECT_NO_THROW(make<BitmapData>(16384, 1));
}

TEST(BitmapData, FillRectReplacesAlphaAndIsClipped) {
  auto bitmap = make<BitmapData>(3, 2, true, 0xFF112233u);
  // Covers x 2 to 12 and y -5 to 1, end exclusive, so only pixel (2, 0) lies inside. Its alpha
  // becomes 0 because a fill stores the colour instead of blending it.
  bitmap->fillRect(Rectangle(2, -5, 10, 6), 0x00000000u);
  EXPECT_EQ(pixelsOf(*bitmap), (std::vector<uint32_t>{0xFF112233, 0xFF112233, 0, 0xFF112233, 0xFF112233, 0xFF112233}));
  // Covers x -1 to 1 and y 1 to 6, which leaves only pixel (0, 1).
  bitmap->fillRect(Rectangle(-1, 1, 2, 5), 0x40ABCDEFu);
  EXPECT_EQ(bitmap->getPixel32(0, 1), 0x40ABCDEFu);
  EXPECT_EQ(bitmap->getPixel32(1, 1), 0xFF112233u);
}

TEST(BitmapData, CopyPixelsIsExactAndClippedToBothBitmaps) {
  auto source = bitmapOf(3, 2, {0x01020304, 0x80FF0000, 0x00FFFFFF, 0xFF000001, 0xFF000002, 0xFF000003});
  auto dest = make<BitmapData>(3, 2, true, 0xFFAAAAAAu);
  // The source rectangle starts left of the source: that column is skipped and the rest lands one right.
  dest->copyPixels(source, Rectangle(-1, 0, 3, 1), Point(0, 1));
  EXPECT_EQ(pixelsOf(*dest), (std::vector<uint32_t>{0xFFAAAAAA, 0xFFAAAAAA, 0xFFAAAAAA, 0xFFAAAAAA, 0x01020304,
                                                    0x80FF0000}));
  // An opaque destination keeps the colour bytes and raises alpha to 0xFF without weighting the
  // colour: 0x80FF0000 arrives as full red 0xFFFF0000, not as half red over black.
  auto opaque = make<BitmapData>(2, 1, false, 0u);
  opaque->copyPixels(source, Rectangle(0, 0, 2, 1), Point(0, 0));
  EXPECT_EQ(pixelsOf(*opaque), (std::vector<uint32_t>{0xFF020304, 0xFFFF0000}));
}

TEST(BitmapData, CopyPixelsWithinOneBitmapReadsThePixelsBeforeTheCopy) {
  auto bitmap = bitmapOf(4, 1, {1, 2, 3, 4});
  // Source and destination overlap by two pixels. Copying in place from left to right would read
  // pixels already overwritten and give 1, 1, 1, 1.
  bitmap->copyPixels(bitmap, Rectangle(0, 0, 3, 1), Point(1, 0));
  EXPECT_EQ(pixelsOf(*bitmap), (std::vector<uint32_t>{1, 1, 2, 3}));
}

// The source is premultiplied, the destination is scaled by what the source's alpha leaves, and
// the sum is unpremultiplied. In the first case red is 128 and blue is 255 × 127/255 = 127, with
// alpha 128 + 127 = 255. In the last, 128 × 191/255 rounds to 96, alpha is 64 + 96 = 160 (0xA0),
// and colour is 64 × 255/160 = 102 (0x66).
TEST(BitmapData, MergedCopyIsSourceOverInPremultipliedSteps) {
  struct Case {
    uint32_t source, dest, expected;
  } cases[] = {
      {0x80FF0000, 0xFF0000FF, 0xFF80007F},  // half red over blue
      {0xFF00FF00, 0x01C80000, 0xFF00FF00},  // opaque source replaces
      {0x00FFFFFF, 0x01C80000, 0x01C80000},  // transparent source leaves even a faint pixel exact
      {0x80FF0000, 0x00000000, 0x80FF0000},  // over nothing: the source again
      {0x40FFFFFF, 0x80000000, 0xA0666666},  // alpha 64 + 128 × 191/255, colour 64 unpremultiplied
  };
  for (const Case& c : cases) {
    auto dest = bitmapOf(1, 1, {c.dest});
    // The last argument asks for blending; without it the source pixel would replace the
    // destination, alpha included.
    dest->copyPixels(bitmapOf(1, 1, {c.source}), Rectangle(0, 0, 1, 1), Point(0, 0), nullptr, nullptr, true);
    EXPECT_EQ(dest->getPixel32(0, 0), c.expected) << std::hex << c.source << " over " << c.dest;
  }
}

TEST(BitmapData, DrawAppliesMatrixColourTransformBlendAndClip) {
  auto red = bitmapOf(1, 1, {0xFFFF0000});
  auto dest = make<BitmapData>(4, 4, false, 0xFF000000u);
  // Scales by 2 and then moves by 1, so the single texel covers pixels 1 and 2 on both axes and
  // leaves 0 and 3 black.
  Matrix scale(2, 0, 0, 2, 1, 1);
  // Multipliers come first, in the order red, green, blue, alpha, then the four offsets.
  ColorTransform halfRedHalfAlpha(0.5, 1, 1, 0.5, 0, 0, 0, 0);
  dest->draw(red, &scale, &halfRedHalfAlpha);
  EXPECT_EQ(dest->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(dest->getPixel32(1, 1), 0xFF400000u);  // (0.5 × 0.5) over black, rounded half up: 64
  EXPECT_EQ(dest->getPixel32(2, 2), 0xFF400000u);
  EXPECT_EQ(dest->getPixel32(3, 3), 0xFF000000u);

  auto grey = make<BitmapData>(2, 2, false, 0xFF808080u);
  // ADD sums the channels, 0x80 + 0x40 = 0xC0. Without a matrix the 1 × 1 source reaches only
  // pixel (0, 0), so its neighbour keeps 0x80.
  grey->draw(bitmapOf(1, 1, {0xFF404040}), nullptr, nullptr, BlendMode::ADD);
  EXPECT_EQ(grey->getPixel32(0, 0), 0xFFC0C0C0u);
  EXPECT_EQ(grey->getPixel32(1, 0), 0xFF808080u);

  auto clipped = make<BitmapData>(4, 4, true, 0u);
  Matrix fourTimes(4, 0, 0, 4, 0, 0);
  // The clip is in destination pixels and is not scaled by the matrix: the stretched texel would
  // fill all sixteen pixels, and only the middle 2 × 2 block is painted.
  Rectangle clip(1, 1, 2, 2);
  clipped->draw(red, &fourTimes, nullptr, std::nullopt, &clip);
  EXPECT_EQ(pixelsOf(*clipped), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0xFFFF0000, 0xFFFF0000, 0, 0, 0xFFFF0000,
                                                       0xFFFF0000, 0, 0, 0, 0, 0}));
}

TEST(BitmapData, DrawOffsetsSaturateAndAlphaZeroTexelsStayOut) {
  auto dest = make<BitmapData>(2, 1, false, 0xFF000000u);
  // Adds 300 to red, so 0x10 + 300 = 316 is held at 255. The second texel has alpha 0 and adds
  // nothing, even though the offset would give it a red value.
  ColorTransform bright(1, 1, 1, 1, 300, 0, 0, 0);
  dest->draw(bitmapOf(2, 1, {0xFF100000, 0x00000000}), nullptr, &bright);
  EXPECT_EQ(dest->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(dest->getPixel32(1, 0), 0xFF000000u);
}

TEST(BitmapData, SmoothDrawMixesTexelCentres) {
  auto dest = make<BitmapData>(8, 1, false, 0xFF000000u);
  // Pixel centres are mapped back to the source: pixel 3 is 3.5 / 4 = 0.875, which is 0.375 past
  // the first texel centre at 0.5. That gives 0.375 × 255 ≈ 96 (0x60), and pixel 4 gives 0.625 ×
  // 255 ≈ 159 (0x9F).
  Matrix stretch(4, 0, 0, 1, 0, 0);
  dest->draw(bitmapOf(2, 1, {0xFF000000, 0xFFFFFFFF}), &stretch, nullptr, std::nullopt, nullptr, true);
  // Pixel 3 samples 0.375 of the way to the white texel, pixel 4 0.625; the ends clamp.
  EXPECT_EQ(dest->getPixel(0, 0), 0x000000u);
  EXPECT_EQ(dest->getPixel(3, 0), 0x606060u);
  EXPECT_EQ(dest->getPixel(4, 0), 0x9F9F9Fu);
  EXPECT_EQ(dest->getPixel(7, 0), 0xFFFFFFu);
}

TEST(BitmapData, DrawKeepsUntouchedAndUnchangedFaintPixelsExact) {
  // 0x01C80000 premultiplies to (1, 0, 0, 1) and would come back as 0x01FF0000.
  auto dest = bitmapOf(2, 1, {0x01C80000, 0x01C80000});
  // Blending a fully transparent texel must leave the stored value alone; a round trip through
  // premultiplied form would alter the red.
  dest->draw(bitmapOf(1, 1, {0x00FFFFFF}));
  EXPECT_EQ(pixelsOf(*dest), (std::vector<uint32_t>{0x01C80000, 0x01C80000}));
  // Pixel 0 is really blended now: its faint red of 1 × 127/255 rounds to 0, so the source
  // remains. Pixel 1 is outside the source and must stay bit for bit the same.
  dest->draw(bitmapOf(1, 1, {0x80FF0000}));
  EXPECT_EQ(dest->getPixel32(0, 0), 0x80FF0000u);
  EXPECT_EQ(dest->getPixel32(1, 0), 0x01C80000u);
}

TEST(BitmapData, DrawOfASpriteIgnoresItsOwnTransformButNotItsChildren) {
  auto sprite = make<lumo::display::Sprite>();
  // Position, alpha and visibility of the drawn object itself are ignored; any one of them being
  // honoured would leave the destination black.
  sprite->set_x(100);
  sprite->set_alpha(0);
  sprite->set_visible(false);
  auto child = make<lumo::display::Bitmap>(bitmapOf(1, 1, {0xFF00FF00}));
  child->set_x(2);
  sprite->addChild(child);
  sprite->get_graphics()->beginFill(0x0000FF);
  sprite->get_graphics()->drawRect(0, 0, 1, 1);
  auto dest = make<BitmapData>(4, 1, false, 0xFF000000u);
  // Only this matrix places the sprite: its own rectangle moves from 0 to 1, and the child, whose
  // x of 2 still counts, lands on 3.
  Matrix shift(1, 0, 0, 1, 1, 0);
  dest->draw(sprite, &shift);
  EXPECT_EQ(pixelsOf(*dest), (std::vector<uint32_t>{0xFF000000, 0xFF0000FF, 0xFF000000, 0xFF00FF00}));
}

TEST(BitmapData, DrawIntoItselfReadsThePixelsBeforeTheCall) {
  auto bitmap = bitmapOf(2, 1, {0xFFFF0000, 0xFF0000FF});
  // Moves the image one pixel right: red lands on pixel 1, the old blue falls off the edge, and
  // pixel 0 is not covered and keeps its red.
  Matrix shift(1, 0, 0, 1, 1, 0);
  bitmap->draw(bitmap, &shift);
  EXPECT_EQ(pixelsOf(*bitmap), (std::vector<uint32_t>{0xFFFF0000, 0xFFFF0000}));
}

TEST(BitmapData, ColorTransformClampsThenTruncates) {
  auto bitmap = bitmapOf(3, 1, {0x80641E00, 0xFFFFFFFF, 0x10101010});
  // Channels are computed as fractions, held to 0..255 and only then cut to whole numbers. For the
  // white pixel green is 255 × 2 − 100 = 410, which must stop at 255 rather than wrap. The
  // rectangle leaves out the third pixel, which stays as it was.
  bitmap->colorTransform(Rectangle(0, 0, 2, 1), ColorTransform(1.5, 2, 1, 0.5, 10.7, -100, 0.9, 0));
  // red 100 × 1.5 + 10.7 = 160.7 → 160; green 30 × 2 − 100 → 0; blue 0.9 → 0; alpha 128 × 0.5 = 64.
  EXPECT_EQ(bitmap->getPixel32(0, 0), 0x40A00000u);
  EXPECT_EQ(bitmap->getPixel32(1, 0), 0x7FFFFFFFu);  // alpha 127.5 → 127, the rest held at 255
  EXPECT_EQ(bitmap->getPixel32(2, 0), 0x10101010u);
}

TEST(BitmapData, CloneIsADeepCopy) {
  auto original = make<BitmapData>(2, 2, false, 0xFF123456u);
  auto copy = original->clone();
  copy->setPixel32(0, 0, 0xFF000000u);
  EXPECT_EQ(original->getPixel32(0, 0), 0xFF123456u);
  EXPECT_EQ(copy->get_width(), 2);
  EXPECT_FALSE(copy->get_transparent());
  // The clone inherits opacity as well as pixels, so a write of 0 is stored as 0xFF000000.
  copy->setPixel32(1, 1, 0u);
  EXPECT_EQ(copy->getPixel32(1, 1), 0xFF000000u);
}

TEST(BitmapData, SetPixelKeepsAlphaAndIgnoresOutsideWrites) {
  auto bitmap = bitmapOf(2, 1, {0x40000000, 0});
  // The 0xAA in the top byte is dropped and the stored alpha 0x40 stays.
  bitmap->setPixel(0, 0, 0xAA112233u);
  EXPECT_EQ(bitmap->getPixel32(0, 0), 0x40112233u);
  EXPECT_EQ(bitmap->getPixel(0, 0), 0x112233u);
  // An unchanged version shows that writes outside the bitmap are dropped before they count as a
  // change. Reads outside give 0.
  uint32_t version = bitmap->textureVersion();
  bitmap->setPixel32(2, 0, 0xFFFFFFFFu);
  bitmap->setPixel(-1, 0, 0xFFFFFFu);
  EXPECT_EQ(bitmap->textureVersion(), version);
  EXPECT_EQ(bitmap->getPixel32(5, 5), 0u);
  EXPECT_EQ(bitmap->getPixel(-1, 0), 0u);
}

TEST(BitmapData, DisposeIsSafeTwiceAndLeavesAnInertZeroByZeroBitmap) {
  auto bitmap = make<BitmapData>(3, 3, true, 0xFFFFFFFFu);
  bitmap->dispose();
  bitmap->dispose();
  EXPECT_EQ(bitmap->get_width(), 0);
  EXPECT_EQ(bitmap->get_height(), 0);
  EXPECT_EQ(bitmap->getPixel32(0, 0), 0u);
  // Writes after disposal must be ignored rather than bring storage back.
  bitmap->fillRect(Rectangle(0, 0, 3, 3), 0xFF000000u);
  bitmap->setPixel32(0, 0, 0xFF000000u);
  bitmap->draw(bitmapOf(1, 1, {0xFFFFFFFF}));
  EXPECT_EQ(bitmap->get_width(), 0);
  auto dest = make<BitmapData>(1, 1, true, 0u);
  // As a source, a disposed bitmap contributes no pixels, so the destination stays blank.
  dest->draw(bitmap);
  dest->copyPixels(bitmap, Rectangle(0, 0, 1, 1), Point(0, 0));
  EXPECT_EQ(dest->getPixel32(0, 0), 0u);
}

TEST(BitmapData, EveryPixelChangeBumpsTheVersionAndReadsDoNot) {
  auto bitmap = make<BitmapData>(2, 2, true, 0u);
  auto other = make<BitmapData>(1, 1, true, 0xFFFFFFFFu);
  // The steps run in order on one bitmap, and the order matters: the draw leaves white at (0, 0),
  // which gives the colour transform a red to halve. _pixelsForWrite counts as a change by itself,
  // since the caller may write through the pointer it returns.
  std::vector<std::function<void()>> changes = {
      [&] { bitmap->setPixel32(0, 0, 1); },
      [&] { bitmap->setPixel(1, 1, 2); },
      [&] { bitmap->fillRect(Rectangle(0, 0, 1, 1), 3); },
      [&] { bitmap->copyPixels(other, Rectangle(0, 0, 1, 1), Point(1, 0)); },
      [&] { bitmap->draw(other, nullptr, nullptr, std::nullopt, nullptr, false); },
      [&] { bitmap->colorTransform(Rectangle(0, 0, 2, 2), ColorTransform(0.5, 1, 1, 1, 0, 0, 0, 0)); },
      [&] { bitmap->_pixelsForWrite(); },
  };
  // Only a different version is required, not a step of a certain size.
  for (auto& change : changes) {
    uint32_t before = bitmap->textureVersion();
    change();
    EXPECT_NE(bitmap->textureVersion(), before);
  }
  uint32_t before = bitmap->textureVersion();
  bitmap->lock();
  bitmap->unlock();
  bitmap->getPixel32(0, 0);
  bitmap->premultipliedTexels();
  EXPECT_EQ(bitmap->textureVersion(), before);
}

TEST(BitmapData, PremultipliedCopyFollowsEveryVersion) {
  using render::packRGBA;
  auto bitmap = bitmapOf(4, 1, {0x00FFFFFF, 0xFFFF8000, 0x80FF0000, 0x01C80000});
  // Texels are packed as red, green, blue, alpha, whereas the straight pixels are ARGB. The
  // reference refers to one object that is refreshed on later calls.
  const auto& copy = bitmap->premultipliedTexels();
  EXPECT_EQ(copy[0], 0u);                            // alpha 0: nothing of the colour survives
  EXPECT_EQ(copy[1], packRGBA(255, 128, 0, 255));   // alpha 255: unchanged
  EXPECT_EQ(copy[2], packRGBA(128, 0, 0, 128));     // (255 × 128 + 127) / 255
  EXPECT_EQ(copy[3], packRGBA(1, 0, 0, 1));
  EXPECT_EQ(&bitmap->premultipliedTexels(), &copy);
  // Two separate changes before the next read must both reach the copy. For the first, (128 × 128
  // + 127) / 255 gives 64.
  bitmap->setPixel32(0, 0, 0x80808080u);
  bitmap->fillRect(Rectangle(3, 0, 1, 1), 0xFF0000FFu);
  EXPECT_EQ(bitmap->premultipliedTexels()[0], packRGBA(64, 64, 64, 128));
  EXPECT_EQ(bitmap->premultipliedTexels()[3], packRGBA(0, 0, 255, 255));
  // The version moves when the pointer is handed out, before the pixel is written; the next read
  // of the copy must still see the new value.
  bitmap->_pixelsForWrite()[1] = 0u;
  EXPECT_EQ(bitmap->premultipliedTexels()[1], 0u);
}

// A GPU back end gives the copy back after its upload; the copy is made again, right, when read
// again, and a bitmap that needs it again (it changes, or the CPU reads it) keeps it from then on,
// patched in place as before rather than made whole for every change.
TEST(BitmapData, APremultipliedCopyGivenBackIsMadeAgainAndThenKept) {
  using render::packRGBA;
  auto bitmap = bitmapOf(4, 1, {0x00FFFFFF, 0xFFFF8000, 0x80FF0000, 0x01C80000});
  // Taken by value, because the release below may free the storage a reference would point into.
  const std::vector<uint32_t> before = bitmap->premultipliedTexels();
  const uint32_t version = bitmap->textureVersion();
  bitmap->releasePremultipliedTexels();
  EXPECT_EQ(bitmap->textureVersion(), version);  // the pixels did not change
  // Changed while the copy is gone, so the rebuilt copy must hold the new texel together with the
  // three untouched ones.
  bitmap->setPixel32(0, 0, 0x80808080u);
  const std::vector<uint32_t>& copy = bitmap->premultipliedTexels();
  EXPECT_EQ(copy, (std::vector<uint32_t>{packRGBA(64, 64, 64, 128), before[1], before[2], before[3]}));
  const uint32_t* kept = copy.data();
  bitmap->releasePremultipliedTexels();
  // The same address after a second release shows that the copy was kept, not freed and built
  // again.
  EXPECT_EQ(bitmap->premultipliedTexels().data(), kept);
  bitmap->setPixel32(3, 0, 0xFF0000FFu);
  EXPECT_EQ(bitmap->premultipliedTexels()[3], packRGBA(0, 0, 255, 255));
  EXPECT_EQ(bitmap->premultipliedTexels().data(), kept);
}

// Pixels that can be made again (a kept file decoded again) are given up with the premultiplied
// copy once a GPU holds them; whatever reads or changes them next finds them exactly as they were
// (straight values a premultiplied copy loses included), made again once and kept from then on.
TEST(BitmapData, GivenUpPixelsAreMadeAgainExactlyWhenReadOrChanged) {
  const std::vector<uint32_t> straight = {0x00FFFFFF, 0xFFFF8000, 0x80FF0000, 0x01C80000,
                                          0x7F123456, 0xFF000000, 0x00000000, 0xC0ABCDEF};
  std::vector<uint8_t> rgba;
  // The remake supplies bytes in the order red, green, blue, alpha: 0x7F123456 becomes 12 34 56
  // 7F.
  for (uint32_t p : straight) rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
  auto grid = [](BitmapData& bitmap) {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < bitmap.get_height(); ++y)
      for (int32_t x = 0; x < bitmap.get_width(); ++x) out.push_back(bitmap.getPixel32(x, y));
    return out;
  };
  struct Case {
    const char* what;
    bool remakes;  // whether the pixels are read
    std::function<std::vector<uint32_t>(const std::shared_ptr<BitmapData>&)> use;
  };
  // Overwriting the whole bitmap or disposing of it needs none of the old pixels, so neither may
  // call the remake. A partial fill must, because the pixels around it survive.
  const std::vector<Case> cases = {
      {"getPixel32", true, [](const auto& b) { return std::vector<uint32_t>{b->getPixel32(3, 0), b->getPixel32(0, 1)}; }},
      {"getPixel", true, [](const auto& b) { return std::vector<uint32_t>{b->getPixel(2, 0), b->getPixel(0, 0)}; }},
      {"premultiplied copy", true, [](const auto& b) { return b->premultipliedTexels(); }},
      {"setPixel32", true, [&](const auto& b) { b->setPixel32(1, 1, 0x40102030u); return grid(*b); }},
      {"fillRect in part", true, [&](const auto& b) { b->fillRect(Rectangle(0, 0, 2, 1), 0x80FFFFFFu); return grid(*b); }},
      {"fillRect whole", false, [&](const auto& b) { b->fillRect(Rectangle(0, 0, 4, 2), 0x80FFFFFFu); return grid(*b); }},
      {"copied from", true, [&](const auto& b) {
         auto to = make<BitmapData>(4, 2, true, 0u);
         to->copyPixels(b, Rectangle(0, 0, 4, 2), Point(0, 0));
         return grid(*to);
       }},
      {"drawn from on the CPU", true, [&](const auto& b) {
         auto to = make<BitmapData>(4, 2, true, 0xFF204060u);
         to->draw(b);
         return grid(*to);
       }},
      {"drawn into", true, [&](const auto& b) {
         b->draw(make<BitmapData>(1, 1, true, 0x80FF00FFu));
         return grid(*b);
       }},
      {"cloned", true, [&](const auto& b) { return grid(*b->clone()); }},
      {"disposed", false, [](const auto& b) { b->dispose(); return std::vector<uint32_t>{uint32_t(b->get_width())}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The twin gets no remake and so keeps its pixels throughout; it is the reference for each
    // result.
    auto twin = bitmapOf(4, 2, straight);
    auto bitmap = bitmapOf(4, 2, straight);
    int remade = 0;
    bitmap->_setRemake([&] { ++remade; return rgba; });
    bitmap->premultipliedTexels();
    const uint32_t version = bitmap->textureVersion();
    bitmap->releasePremultipliedTexels();
    ASSERT_TRUE(bitmap->_pixelsGivenUp());
    // Giving the pixels up is not a change of content, and the size can still be asked for without
    // rebuilding them.
    EXPECT_EQ(bitmap->textureVersion(), version);
    EXPECT_EQ(bitmap->get_width(), 4);
    EXPECT_EQ(c.use(bitmap), c.use(twin));
    EXPECT_EQ(remade, c.remakes ? 1 : 0);
    EXPECT_FALSE(bitmap->_pixelsGivenUp());
    bitmap->releasePremultipliedTexels();  // read once, kept from then on
    EXPECT_FALSE(bitmap->_pixelsGivenUp());
    EXPECT_EQ(grid(*bitmap), grid(*twin));
    // Counted again after the second release and a full read: the pixels made once must have
    // served both.
    EXPECT_EQ(remade, c.remakes ? 1 : 0);
  }
}

// Pixels changed since the remake was given, or a remake that fails, never stand in for the
// pixels: the first are kept, the second fails loudly rather than read wrong.
TEST(BitmapData, OnlyPixelsTheRemakeStillMakesAreGivenUp) {
  auto changed = bitmapOf(2, 1, {0xFF010203, 0xFF040506});
  // Eight zero bytes are the right amount for two pixels, so a wrongly used remake would show up
  // as 0 in pixel 1, which was not written.
  changed->_setRemake([] { return std::vector<uint8_t>(8, 0); });
  changed->setPixel32(0, 0, 0xFF0000FFu);
  changed->releasePremultipliedTexels();
  EXPECT_FALSE(changed->_pixelsGivenUp());
  EXPECT_EQ(changed->getPixel32(1, 0), 0xFF040506u);
  auto broken = bitmapOf(2, 1, {0xFF010203, 0xFF040506});
  // Two pixels need eight bytes and this returns none. The release still succeeds, as the remake
  // runs only when a pixel is read, and that read throws.
  broken->_setRemake([] { return std::vector<uint8_t>{}; });
  broken->releasePremultipliedTexels();
  ASSERT_TRUE(broken->_pixelsGivenUp());
  EXPECT_THROW(broken->getPixel32(0, 0), runtime::Exception);
}

// Transparent black bitmaps take their memory zeroed rather than writing it, also where freed
// pixels of a bitmap before lie; copies between blank bitmaps leave them blank and unwritten.
TEST(BitmapData, TransparentBlackBitmapsReadZeroWhereverTheirMemoryComesFrom) {
  for (int round = 0; round < 3; ++round) {
    auto white = make<BitmapData>(700, 500, true, 0xFFFFFFFFu);
    white->setPixel32(3, 3, 0x80FF00FFu);
    // Drops the last reference, so a block of the same size full of white is free just before the
    // blank bitmap asks for memory.
    white = nullptr;
    auto blank = make<BitmapData>(700, 500, true, 0x00000000u);
    const uint32_t* pixels = blank->_pixels();
    EXPECT_TRUE(std::all_of(pixels, pixels + 700 * 500, [](uint32_t p) { return p == 0; })) << round;
    auto other = make<BitmapData>(700, 500);
    // Blanked by a fill instead of at construction, so both ways of becoming blank are used as
    // copy sources.
    other->fillRect(Rectangle(0, 0, 700, 500), 0);
    const uint32_t version = blank->textureVersion();
    blank->copyPixels(other, Rectangle(0, 0, 700, 500), Point(0, 0));
    blank->copyPixels(make<BitmapData>(700, 500, true, 0u), Rectangle(0, 0, 700, 500), Point(0, 0), nullptr, nullptr, true);
    // Neither the exact nor the blended copy altered a pixel, so neither may move the version.
    EXPECT_EQ(blank->textureVersion(), version);
    EXPECT_EQ(blank->getPixel32(699, 499), 0u);
    // A copy with real content must still get through after the skipped ones, here into the very
    // last pixel.
    blank->copyPixels(bitmapOf(1, 1, {0x40102030u}), Rectangle(0, 0, 1, 1), Point(699, 499));
    EXPECT_EQ(blank->getPixel32(699, 499), 0x40102030u);
    auto opaque = make<BitmapData>(2, 1, false, 0u);
    // A blank source is not a no-op in meaning for an opaque destination: the result must read as
    // solid black, not as 0.
    opaque->copyPixels(make<BitmapData>(2, 1, true, 0u), Rectangle(0, 0, 2, 1), Point(0, 0));
    EXPECT_EQ(opaque->getPixel32(1, 0), 0xFF000000u);
  }
}

TEST(BitmapData, PremultiplyAndUnpremultiplyRoundTripEveryValidPixel) {
  using namespace render;
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t p = 0; p <= a; ++p) {
      uint32_t premultiplied = packRGBA(p, p, 0, a);
      ASSERT_EQ(premultiply(unpremultiply(premultiplied)), a == 0 ? 0u : premultiplied) << a << " " << p;
    }
}

TEST(BitmapData, QuantizeOfEveryByteGivesItBack) {
  using namespace render;
  // Converting a byte to its table value and back must be lossless, or pixels would drift each
  // time they passed through.
  for (uint32_t b = 0; b < 256; ++b) ASSERT_EQ(quantize(kUnit.value[b]), b);
}

} // namespace

#include "kiln/graphics/Image.h"

namespace {

TEST(BitmapData, FromImageAdoptsSizeAndStraightPixels) {
  auto image = make<kiln::graphics::Image>();
  auto buffer = std::make_shared<kiln::graphics::ImageBuffer>();
  buffer->width = 2;
  buffer->height = 1;
  // Bytes run red, green, blue, alpha, so the first four read as 0x80112233. The second pixel
  // keeps its red at alpha 0, which premultiplied storage would lose.
  buffer->data = {0x11, 0x22, 0x33, 0x80, 0xFF, 0x00, 0x00, 0x00};
  image->buffer = buffer;
  image->width = 2;
  image->height = 1;
  // Starts empty, so the size checked below can only come from the image.
  auto bitmap = make<BitmapData>(0, 0);
  bitmap->_fromImage(image);
  EXPECT_EQ(bitmap->get_width(), 2);
  EXPECT_EQ(bitmap->getPixel32(0, 0), 0x80112233u);
  EXPECT_EQ(bitmap->getPixel32(1, 0), 0x00FF0000u);
  // A null image leaves the current size and pixels in place instead of clearing them.
  bitmap->_fromImage(nullptr);
  EXPECT_EQ(bitmap->get_width(), 2);
  image->width = 3;  // beyond its buffer: ignored
  bitmap->_fromImage(image);
  EXPECT_EQ(bitmap->get_width(), 2);
}

} // namespace
