/*
 * Builds small stages from fixed numbers, so that each run describes the same pictures. A scene
 * function makes its own Stage, hangs sprites and bitmaps in it, records drawing commands through
 * their graphics and returns the stage under a name, with the last field left empty. patternBitmap
 * supplies the texels and QuadShader the fill for drawQuads, whose rectangles take four numbers a
 * quad and whose transforms take six. makeComparisonScenes collects the results in a fixed order.
 */
#include "platform/support/ComparisonScenes.h"

#include <cmath>

#include "lumo/display/Bitmap.h"
#include "lumo/display/Sprite.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Matrix.h"
#include "platform/support/QuadShader.h"
#include "runtime/Make.h"

namespace support {

using lumo::display::Bitmap;
using lumo::display::BitmapData;
using render::BlendMode;
using lumo::display::Sprite;
using lumo::display::Stage;
using runtime::make;
using Doubles = runtime::Array<double>;
using Ints = runtime::Array<int32_t>;

namespace {

std::shared_ptr<Doubles> doubles(std::vector<double> values) { return std::make_shared<Doubles>(std::move(values)); }

std::shared_ptr<Doubles> filled(size_t count, double value) {
  return std::make_shared<Doubles>(std::vector<double>(count, value));
}

// A rotation by `degrees`, scaled, then moved: (a, b, c, d, tx, ty).
std::vector<double> turned(double degrees, double scale, double tx, double ty) {
  double r = degrees * 3.14159265358979323846 / 180;
  // The order is the one drawQuads takes for a transform. turned(30, 2, 14, 2) gives about (1.732,
  // 1, -1, 1.732, 14, 2).
  return {std::cos(r) * scale, std::sin(r) * scale, -std::sin(r) * scale, std::cos(r) * scale, tx, ty};
}

std::shared_ptr<Sprite> addSprite(const std::shared_ptr<Stage>& stage, double x = 0, double y = 0) {
  auto sprite = make<Sprite>();
  sprite->set_x(x);
  sprite->set_y(y);
  stage->addChild(sprite);
  return sprite;
}

// Translucent fills and quads in ADD, MULTIPLY, SCREEN and NORMAL over a patterned floor.
RenderScene blendModes() {
  auto stage = make<Stage>(48, 24, 0x203040u);
  // At scale 4 the 12 × 6 pattern spans the whole 48 × 24 stage, so each mode blends over varied
  // colours.
  auto floor = make<Bitmap>(patternBitmap(12, 6));
  floor->set_scaleX(4);
  floor->set_scaleY(4);
  stage->addChild(floor);
  const BlendMode modes[4] = {BlendMode::ADD, BlendMode::MULTIPLY, BlendMode::SCREEN, BlendMode::NORMAL};
  auto texture = patternBitmap(4, 4);
  for (int i = 0; i < 4; ++i) {
    auto sprite = addSprite(stage, 12.0 * i, 2);
    sprite->set_blendMode(modes[i]);
    sprite->set_alpha(0.8);
    auto& g = *sprite->get_graphics();
    // The step keeps each colour channel within its byte: for i = 3 the sum is 0xF0C0B0, with no
    // carry into the next channel.
    g.beginFill(0xC06020u + 0x102030u * static_cast<uint32_t>(i), 0.7);
    g.drawRect(1, 1, 10, 8);
    g.endFill();
    auto shader = make<QuadShader>();
    shader->prepare(texture, false, filled(4, 0.9), false);
    g.beginShaderFill(shader);
    g.drawQuads(doubles({0, 0, 4, 4}), nullptr, doubles({2, 0, 0, 2, 2, 10}));
    // A blend override for the later commands of the same sprite.
    g.overrideBlendMode(modes[(i + 1) % 4]);
    // The override is the next mode in the list, and (3 + 1) % 4 wraps to ADD for the NORMAL
    // sprite. This quad covers 5..11 by 13..19 and the one before it 2..10 by 10..18, so the two
    // modes also meet on shared pixels.
    g.drawQuads(doubles({0, 0, 4, 4}), nullptr, doubles({1.5, 0, 0, 1.5, 5, 13}));
  }
  return {"blend modes", stage, {}};
}

// Bitmaps and fills under nested alphas and colour transforms.
RenderScene colourTransforms() {
  auto stage = make<Stage>(40, 20, 0x000000u);
  auto outer = addSprite(stage, 1, 1);
  outer->set_alpha(0.75);
  outer->get_transform()->set_colorTransform(lumo::geom::ColorTransform(0.5, 1, 0.8, 1, 40, -20, 10, 0));
  auto inner = make<Sprite>();
  // Each of the eight numbers differs from its counterpart in the outer transform, so swapped
  // channels or a wrong nesting order can show in the pixels.
  inner->get_transform()->set_colorTransform(lumo::geom::ColorTransform(1, 0.6, 1, 0.8, 0, 30, 0, 20));
  outer->addChild(inner);
  auto picture = make<Bitmap>(patternBitmap(8, 8));
  picture->set_scaleX(2);
  picture->set_scaleY(2);
  inner->addChild(picture);
  auto fills = make<Sprite>();
  fills->set_x(18);
  inner->addChild(fills);
  auto& g = *fills->get_graphics();
  g.beginFill(0x3399FF, 0.6);
  g.drawRect(0, 0, 12, 12);
  g.beginFill(0xFF3300, 0.5);
  // Overlaps the first rectangle over 6..12 in both directions, so one translucent fill lies on
  // another under both transforms.
  g.drawRect(6, 6, 14, 10);
  g.endFill();
  return {"colour transforms and alpha", stage, {}};
}

// The game's case: a canvas at half scale drawing whole-pixel quads, so every pixel centre lies on
// a texel edge and quad edges fall on pixel centres.
RenderScene halfScaleNearest() {
  auto stage = make<Stage>(32, 24, 0x101010u);
  auto canvas = addSprite(stage);
  canvas->set_scaleX(0.5);
  canvas->set_scaleY(0.5);
  auto shader = make<QuadShader>();
  auto texture = patternBitmap(16, 16);
  std::vector<double> rects, transforms;
  for (int i = 0; i < 6; ++i) {
    rects.insert(rects.end(), {double(i % 3) * 4, double(i / 3) * 4, 9, 7});
    // An odd position or size halves to a pixel centre: quad 0 starts at -3, which is -1.5 on the
    // stage and so also cut by its left edge, and quad 1 ends at 8 + 9 = 17, which is 8.5.
    transforms.insert(transforms.end(), {1, 0, 0, 1, 11.0 * i - 3, 7.0 * (i % 2) + 5});
  }
  // Mirrored sprites, as the game draws them when they face left.
  rects.insert(rects.end(), {0, 0, 16, 16, 2, 3, 10, 6});
  // A negative scale makes a quad grow back from its translation. The 16-wide one at tx = 40
  // covers 24..40 of the canvas, pixels 12..20 at half scale; the 6-high one at ty = 46 covers
  // 40..46, pixels 20..23.
  transforms.insert(transforms.end(), {-1, 0, 0, 1, 40, 24, 1, 0, 0, -1, 20, 46});
  // Four corner alphas for each of eight quads, six from the loop and two mirrored. A quad added
  // above needs four more here.
  shader->prepare(texture, false, filled(4 * 8, 1), false);
  canvas->get_graphics()->beginShaderFill(shader);
  canvas->get_graphics()->drawQuads(doubles(rects), nullptr, doubles(transforms));
  return {"half scale, nearest texels", stage, {}};
}

// Quads turned, mirrored, scaled and moved by fractions, nearest and bilinear, coloured. No pixel
// centre lies exactly on a slanted edge: which side such a centre falls on is the driver's choice.
RenderScene turnedAndFractionalQuads() {
  auto stage = make<Stage>(64, 40, 0x000000u);
  auto canvas = addSprite(stage, 0.25, 0.5);
  auto texture = patternBitmap(10, 10);
  std::vector<double> transforms;
  for (double v : turned(30, 2, 14, 2)) transforms.push_back(v);
  for (double v : turned(-115, 1.5, 30, 30)) transforms.push_back(v);
  transforms.insert(transforms.end(), {-1.75, 0, 0, 2.25, 60.3, 3.7});
  transforms.insert(transforms.end(), {0.6, 0.2, -0.3, 1.1, 36.43, 18.17});
  std::vector<double> rects = {0, 0, 10, 10, 1, 1, 8, 8, 2, 0, 7, 10, 0, 3, 10, 6};
  std::vector<double> multipliers, offsets;
  for (int q = 0; q < 4; ++q)
    for (int corner = 0; corner < 4; ++corner) {
      // The corners of a quad share their values, four channels each, which makes 64 multipliers
      // and 64 offsets for the four quads. Quad 3 gets red 1 - 0.6 = 0.4 and green 0.8, and it
      // alone has an alpha offset.
      multipliers.insert(multipliers.end(), {1 - 0.2 * q, 0.5 + 0.1 * q, 1, 1});
      offsets.insert(offsets.end(), {10.0 * q, 0, -30, q == 3 ? -80.0 : 0.0});
    }
  auto nearest = make<QuadShader>();
  nearest->prepare(texture, false, filled(16, 0.85), true, doubles(multipliers), doubles(offsets));
  canvas->get_graphics()->beginShaderFill(nearest);
  canvas->get_graphics()->drawQuads(doubles(rects), nullptr, doubles(transforms));
  auto smooth = make<QuadShader>();
  // Eight alphas serve two quads. With no colouring, the multiplier and offset parameters of this
  // shader are left untouched.
  smooth->prepare(texture, true, filled(8, 1), false);
  canvas->get_graphics()->beginShaderFill(smooth);
  canvas->get_graphics()->drawQuads(doubles({0, 0, 10, 10, 0, 0, 10, 10}), nullptr,
                                    doubles({2.3, 0, 0, 1.7, 1.6, 17.3, 0.9, 0.4, -0.4, 0.9, 40.5, 24.5}));
  return {"turned, mirrored and fractional quads", stage, {}};
}

// Strokes, a circle, an even-odd hole and a polygon, some translucent.
RenderScene strokesAndPaths() {
  auto stage = make<Stage>(48, 32, 0xF0F0E0u);
  // The shift is in x alone: the 1-wide stroke along x = 2 then covers 2..3, one whole pixel
  // column, while the one along y = 2 covers 1.5..2.5 and straddles two rows.
  auto sprite = addSprite(stage, 0.5, 0);
  auto& g = *sprite->get_graphics();
  g.lineStyle(1, 0x000000);
  g.beginFill(0x33AA55);
  g.drawRect(2, 2, 14, 10);
  g.drawRect(6, 5, 5, 4);  // even-odd: a hole
  g.endFill();
  g.lineStyle(3.5, 0xAA2200, 0.6);
  g.moveTo(20, 3);
  g.lineTo(44, 9);
  g.lineTo(30, 20);
  // Without arguments this ends the stroke, so the circle and the polygon below are fills only.
  g.lineStyle();
  g.beginFill(0x2244CC, 0.55);
  g.drawCircle(14, 22, 8.3);
  g.endFill();
  g.beginFill(0xFFCC00, 0.8);
  g.moveTo(30, 30);
  g.lineTo(46.5, 18.25);
  g.lineTo(40.2, 31.9);
  // This edge crosses the polygon's first one near (35.1, 26.3), so the outline forms two loops.
  // The side back to (30, 30) is left for the fill to close.
  g.lineTo(33, 24);
  g.endFill();
  return {"strokes, circles and paths", stage, {}};
}

// Solid and bitmap triangles, with and without texture coordinates, and a repeating bitmap fill.
RenderScene trianglesAndBitmapFills() {
  auto stage = make<Stage>(48, 32, 0x000020u);
  auto sprite = addSprite(stage);
  auto& g = *sprite->get_graphics();
  g.beginFill(0x80FF80, 0.5);
  // Without indices, each three points in turn make a triangle: two from these six.
  g.drawTriangles(doubles({2, 2, 20, 4, 6, 18, 10, 8, 22, 20, 3, 24}));
  auto texture = patternBitmap(6, 6);
  g.beginBitmapFill(texture, nullptr, false, false);
  // Vertices 1 and 2 serve both triangles. Together they cover 24..46 by 2..16, and the
  // coordinates from 0 to 1 stretch the whole bitmap over that area.
  g.drawTriangles(doubles({24, 2, 46, 2, 24, 16, 46, 16}), std::make_shared<Ints>(std::vector<int32_t>{0, 1, 2, 1, 3, 2}),
                  doubles({0, 0, 1, 0, 0, 1, 1, 1}));
  // The matrix turns the tile slightly and scales it by about 1.52, so six texels span some 9
  // pixels and the 22 × 12 rectangle shows several repeats.
  lumo::geom::Matrix tile(1.5, 0.25, -0.25, 1.5, 3.3, 1.1);
  g.beginBitmapFill(texture, &tile, true, false);
  g.drawRect(24, 18, 22, 12);
  g.endFill();
  g.beginBitmapFill(texture, nullptr, false, true);
  g.drawTriangles(doubles({2, 26, 16, 30, 20, 22}), nullptr, doubles({0.1, 0.1, 0.9, 0.5, 0.4, 0.9}));
  g.endFill();
  return {"triangles and bitmap fills", stage, {}};
}

// Two scroll rectangles, one inside the other, over fills, bitmaps and quads.
RenderScene nestedClips() {
  auto stage = make<Stage>(40, 30, 0x000000u);
  auto outer = addSprite(stage, 3, 2);
  lumo::geom::Rectangle outerRect(2, 1, 30, 22);
  outer->set_scrollRect(&outerRect);
  outer->get_graphics()->beginFill(0x884422);
  outer->get_graphics()->drawRect(0, 0, 40, 40);
  outer->get_graphics()->endFill();
  auto inner = make<Sprite>();
  // With whole offsets elsewhere, 6.5 puts the sides of the inner window on half pixels; scale 2
  // makes it 18 wide.
  inner->set_x(6.5);
  inner->set_y(4);
  inner->set_scaleX(2);
  lumo::geom::Rectangle innerRect(1, 1, 9, 12);
  inner->set_scrollRect(&innerRect);
  outer->addChild(inner);
  auto shader = make<QuadShader>();
  shader->prepare(patternBitmap(8, 8), false, filled(4, 1), false);
  inner->get_graphics()->beginShaderFill(shader);
  // The quad is 16 × 16 in the sprite's units, larger than the 9 × 12 scroll rectangle, so the
  // clip cuts it.
  inner->get_graphics()->drawQuads(doubles({0, 0, 8, 8}), nullptr, doubles({2, 0, 0, 2, 0, 0}));
  auto picture = make<Bitmap>(patternBitmap(5, 5));
  picture->set_x(20);
  picture->set_y(15);
  picture->set_scaleX(3);
  picture->set_scaleY(3);
  // A child of outer, not of inner, so only the outer rectangle cuts it: it reaches (35, 30), past
  // that rectangle's end at (32, 23).
  outer->addChild(picture);
  return {"nested scroll rectangles", stage, {}};
}

// Bitmaps scaled by fractions with smoothing, one of them mirrored.
RenderScene smoothedBitmaps() {
  auto stage = make<Stage>(48, 24, 0x404040u);
  auto texture = patternBitmap(7, 5);
  auto a = make<Bitmap>(texture, lumo::display::PixelSnapping::AUTO, true);
  a->set_x(1.3);
  a->set_y(0.6);
  a->set_scaleX(3.1);
  a->set_scaleY(4.2);
  stage->addChild(a);
  auto b = make<Bitmap>(texture, lumo::display::PixelSnapping::AUTO, true);
  b->set_x(46.5);
  b->set_y(2);
  // Mirrored, b extends left from 46.5 to 46.5 - 7 × 2.5 = 29 and stays clear of a, which ends at
  // 1.3 + 7 × 3.1 = 23.
  b->set_scaleX(-2.5);
  b->set_scaleY(3.5);
  b->set_alpha(0.7);
  stage->addChild(b);
  return {"smoothed bitmaps", stage, {}};
}

} // namespace

std::shared_ptr<BitmapData> patternBitmap(int32_t width, int32_t height) {
  std::vector<uint32_t> argb;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // Transparency is tested first and wins: (0, 0) meets both conditions and gets alpha 0, (1,
      // 1) gets 0x80 and (1, 0) gets 0xFF.
      uint32_t alpha = (x + 2 * y) % 5 == 0 ? 0 : (x * 53 + y * 97) % 3 == 0 ? 0x80u : 0xFFu;
      // Red ramps from 0 in the left column to 255 in the right one, as green does downwards; with
      // a width of 4, x = 1 gives 85. A width of 1 divides by 1 instead of 0.
      uint32_t r = static_cast<uint32_t>(x * 255 / (width > 1 ? width - 1 : 1));
      uint32_t g = static_cast<uint32_t>(y * 255 / (height > 1 ? height - 1 : 1));
      uint32_t b = static_cast<uint32_t>((x * 37 + y * 71) % 256);
      argb.push_back(alpha << 24 | r << 16 | g << 8 | b);
    }
  return bitmapOf(width, height, std::move(argb));
}

std::vector<RenderScene> makeComparisonScenes() {
  std::vector<RenderScene> scenes;
  scenes.push_back(blendModes());
  scenes.push_back(colourTransforms());
  scenes.push_back(halfScaleNearest());
  scenes.push_back(turnedAndFractionalQuads());
  scenes.push_back(strokesAndPaths());
  scenes.push_back(trianglesAndBitmapFills());
  scenes.push_back(nestedClips());
  scenes.push_back(smoothedBitmaps());
  return scenes;
}

} // namespace support
