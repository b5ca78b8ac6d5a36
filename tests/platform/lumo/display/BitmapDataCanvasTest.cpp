/*
 * Draws the same content into two bitmaps with equal texels, one of which was asked for its
 * premultiplied copy beforehand, and expects equal pixels from both. Each case is a function
 * taking the target, so one draw runs unchanged on either bitmap. The copies themselves are
 * compared last, because asking for one creates it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "lumo/display/Bitmap.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Sprite.h"
#include "platform/support/RenderScenes.h"
#include "runtime/Make.h"

using lumo::display::BitmapData;
using lumo::geom::ColorTransform;
using lumo::geom::Matrix;
using lumo::geom::Rectangle;
using render::BlendMode;
using runtime::make;
using support::bitmapOf;
using support::mixedTexels;
using support::pixelsOf;

namespace {

constexpr int32_t W = 23, H = 17;

// A draw into a bitmap that holds no premultiplied copy renders into its clip's rows alone and
// keeps no copy after; into one that holds a copy, into the copy. Both give the same pixels.
TEST(BitmapDataCanvas, ADrawWithoutAHeldCopyGivesThePixelsOfOneWithIt) {
  const auto source = bitmapOf(7, 5, mixedTexels(7, 5, 11, 6, 10));
  const double turn = std::acos(-1.0) / 6;
  Matrix rotated(std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn), 9.25, 2.5);
  // The 7 × 5 source lands on (3.5, 4.25) to (21, 13), inside the 23 × 17 target but on fractional
  // edges.
  Matrix scaled(2.5, 0, 0, 1.75, 3.5, 4.25);
  Matrix leaving(1.5, 0.25, -0.5, 1.25, -3, 12);  // reaches past the left and bottom edges
  ColorTransform tinted(0.5, 1, 0.75, 0.6, 20, -10, 0, 0);
  Rectangle clip(4, 3, 9, 8);
  auto sprite = make<lumo::display::Sprite>();
  auto child = make<lumo::display::Bitmap>(source);
  // The child spans x 6.5 to 17 in the sprite; under the scaled matrix its right end falls at 17 *
  // 2.5 + 3.5 = 46, past the target's edge.
  child->set_scaleX(1.5);
  child->set_x(6.5);
  sprite->addChild(child);
  sprite->get_graphics()->beginFill(0x3060A0, 0.5);
  sprite->get_graphics()->drawRect(1, 1, 5, 4);
  using Draw = std::function<void(const std::shared_ptr<BitmapData>&)>;
  // The lambdas capture by reference, so the matrices, clip and sources above must outlive this
  // list.
  const std::vector<std::pair<std::string, Draw>> cases = {
      {"rotated", [&](auto& d) { d->draw(source, &rotated); }},
      {"scaled, smoothed", [&](auto& d) { d->draw(source, &scaled, nullptr, std::nullopt, nullptr, true); }},
      {"tinted, added", [&](auto& d) { d->draw(source, &scaled, &tinted, BlendMode::ADD); }},
      {"rotated, clipped", [&](auto& d) { d->draw(source, &rotated, nullptr, std::nullopt, &clip); }},
      {"past the edges, multiplied", [&](auto& d) { d->draw(source, &leaving, nullptr, BlendMode::MULTIPLY); }},
      {"a sprite", [&](auto& d) { d->draw(sprite, &scaled); }},
      {"itself", [&](auto& d) { d->draw(d, &rotated, nullptr, std::nullopt, nullptr, true); }},
      {"one after another", [&](auto& d) {
         // Each draw blends onto the result of the one before, so an error in what an earlier draw
         // left behind carries into the final pixels.
         d->draw(source, &rotated);
         d->draw(sprite, &leaving, &tinted);
         d->draw(source, &scaled, nullptr, BlendMode::SCREEN, &clip, true);
       }},
  };
  for (const auto& [name, draw] : cases) {
    for (uint32_t seed : {3u, 8u}) {
      auto withCopy = bitmapOf(W, H, mixedTexels(W, H, seed, 5, 9));
      auto without = bitmapOf(W, H, mixedTexels(W, H, seed, 5, 9));
      (void)withCopy->premultipliedTexels();
      draw(withCopy);
      draw(without);
      EXPECT_EQ(pixelsOf(*without), pixelsOf(*withCopy)) << name << ", seed " << seed;
      EXPECT_TRUE(withCopy->_holdsPremultipliedCopy()) << name;
      // Must come before the next check, whose premultipliedTexels() call makes this bitmap's
      // copy.
      EXPECT_FALSE(without->_holdsPremultipliedCopy()) << name;
      // Compares a copy made from the final pixels with the one held through the draw, which shows
      // whether the held one went stale.
      EXPECT_EQ(without->premultipliedTexels(), withCopy->premultipliedTexels()) << name << ", seed " << seed;
    }
  }
}

} // namespace
