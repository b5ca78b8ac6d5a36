/*
 * Builds tiny stages, renders them in software and compares pixels, or rows turned into text, with
 * exact values. Most tests record commands through a Canvas, whose sprite is already on a stage;
 * asking for a frame or a row then renders whatever has been recorded so far. The last test goes
 * below the stage and hands quad batches to the renderer itself, comparing whole frames with each
 * other instead of with fixed colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "backend/software/SoftwareRenderer.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/Sprite.h"
#include "lumo/display/Stage.h"
#include "platform/support/QuadShader.h"
#include "platform/support/RenderScenes.h"
#include "render/Surface.h"
#include "runtime/Make.h"

using namespace lumo::display;
using runtime::make;
using support::bitmapOf;
using Doubles = runtime::Array<double>;

namespace {

std::shared_ptr<Doubles> doubles(std::vector<double> values) { return std::make_shared<Doubles>(std::move(values)); }

// A black stage with one sprite on it, for drawing on the sprite's graphics.
struct Canvas {
  std::shared_ptr<Stage> stage;
  std::shared_ptr<Sprite> sprite;
  // Members are initialised in the order of declaration, so this reference has to stay below the
  // sprite whose graphics it is bound to.
  Graphics& g;

  explicit Canvas(int32_t width, int32_t height = 1)
      : stage(make<Stage>(width, height, 0x000000u)), sprite(make<Sprite>()), g(*sprite->get_graphics()) {
    stage->addChild(sprite);
  }
  std::shared_ptr<BitmapData> frame() { return support::renderWithSoftware(*stage); }
  // One row of the frame as text: '#' for pixels other than black.
  std::string row(int32_t y = 0) {
    // Each call renders the stage anew, so a row reflects commands recorded since the last call. A
    // pixel drawn in opaque black reads as '.', just like an empty one.
    auto f = frame();
    std::string text;
    for (int32_t x = 0; x < f->get_width(); ++x) text += f->getPixel32(x, y) == 0xFF000000u ? '.' : '#';
    return text;
  }
};

// One quad of a single-texel bitmap through the quad shader, stretched over the whole row.
uint32_t quadPixel(uint32_t texel, double ownerAlpha, double quadAlpha, bool colored,
                   std::vector<double> multipliers = {}, std::vector<double> offsets = {}, bool hasTransform = true) {
  Canvas c(1);
  c.sprite->set_alpha(ownerAlpha);
  auto shader = make<support::QuadShader>();
  // Equal alphas at all four corners leave nothing to interpolate, so the result does not depend
  // on where in the quad the pixel lies.
  shader->prepare(bitmapOf(1, 1, {texel}), false, doubles({quadAlpha, quadAlpha, quadAlpha, quadAlpha}), colored,
                  doubles(multipliers), doubles(offsets));
  // Set after prepare, so that the caller's choice is the one in place when the quad is recorded.
  shader->hasTransform->value->set(0, hasTransform);
  c.g.beginShaderFill(shader);
  c.g.drawQuads(doubles({0, 0, 1, 1}));
  return c.frame()->getPixel32(0, 0);
}

// The stage is black, so what remains in each channel is the colour already multiplied by its
// alpha. In the last case 128 + 300 stops at 255, 128 - 300 stops at 0, and blue keeps its 128.
TEST(QuadShading, EdgeCasesOfTheFragmentSteps) {
  // Uncoloured: the premultiplied texel times owner alpha × corner alpha (0.25 × 255 → 64).
  EXPECT_EQ(quadPixel(0xFFFFFFFF, 0.5, 0.5, false), 0xFF404040u);
  // A transparent texel stays transparent whatever the offsets.
  EXPECT_EQ(quadPixel(0x00FFFFFF, 1, 1, true, {1, 1, 1, 1}, {255, 255, 255, 255}), 0xFF000000u);
  // An alpha offset beyond 1 is clamped before the batch alpha: red 1 × 1 × 0.5, not 0.75.
  EXPECT_EQ(quadPixel(0x80FF0000, 1, 0.5, true, {1, 1, 1, 1}, {0, 0, 0, 255}), 0xFF800000u);
  // Without hasTransform the texel is drawn as sampled: no alpha at all.
  EXPECT_EQ(quadPixel(0x80FF0000, 0.5, 0.25, false, {}, {}, false), 0xFF800000u);
  // Colour offsets saturate per channel.
  EXPECT_EQ(quadPixel(0xFF808080, 1, 1, true, {1, 1, 1, 1}, {300, -300, 0, 0}), 0xFFFF0080u);
}

TEST(QuadShading, LinearFilterMixesNeighbouringTexels) {
  Canvas c(4);
  auto shader = make<support::QuadShader>();
  shader->prepare(bitmapOf(2, 1, {0xFF000000, 0xFFFFFFFF}), true, doubles({1, 1, 1, 1}), false);
  c.g.beginShaderFill(shader);
  // The matrix doubles the width, so the pixel centres 0.5 to 3.5 fall on half those values in the
  // texture. Texel centres lie at 0.5 and 1.5, and points outside them take the edge texel alone.
  c.g.drawQuads(doubles({0, 0, 2, 1}), nullptr, doubles({2, 0, 0, 1, 0, 0}));
  auto frame = c.frame();
  // Texel points 0.25, 0.75, 1.25, 1.75: weights of the white texel 0, 0.25, 0.75, 1.
  EXPECT_EQ(frame->getPixel(0, 0), 0x000000u);
  // A quarter of 255 is 63.75, rounded to 64 (0x40); three quarters are 191.25, rounded to 191
  // (0xBF).
  EXPECT_EQ(frame->getPixel(1, 0), 0x404040u);
  EXPECT_EQ(frame->getPixel(2, 0), 0xBFBFBFu);
  EXPECT_EQ(frame->getPixel(3, 0), 0xFFFFFFu);
}

TEST(Coverage, PixelCentresWithTheTopLeftRule) {
  Canvas c(5);
  c.g.beginFill(0xFFFFFF);
  c.g.drawRect(0.5, 0, 2, 1);  // centres 0.5 and 1.5 are in, 2.5 is on the right edge
  c.g.endFill();
  EXPECT_EQ(c.row(), "##...");
  c.g.clear();
  c.g.beginFill(0xFFFFFF);
  c.g.drawRect(2.6, 0, 0.8, 1);  // holds no centre
  EXPECT_EQ(c.row(), ".....");
}

TEST(Coverage, SharedEdgesAreDrawnOnce) {
  // Additive halves: a pixel drawn twice would turn white.
  Canvas c(4, 4);
  c.g.overrideBlendMode(BlendMode::ADD);
  c.g.beginFill(0x808080);
  // The shared edge x = 1.5 runs through the centres of column 1. It is the right edge of this
  // rectangle and the left edge of the next, so the next one owns that column.
  c.g.drawRect(0, 0, 1.5, 4);
  c.g.drawRect(1.5, 0, 2.5, 4);
  c.g.endFill();
  c.g.beginFill(0x808080);
  // Two triangles that share the diagonal of the square (0, 0)…(4, 4), on another channel mix.
  c.g.drawTriangles(doubles({0, 0, 4, 0, 4, 4, 0, 4}), std::make_shared<runtime::Array<int32_t>>(
                                                           runtime::Array<int32_t>{0, 1, 2, 0, 2, 3}));
  c.g.endFill();
  auto frame = c.frame();
  // The rectangles give 0x80 and the triangles add 0x80, which saturates at 0xFF. A pixel that one
  // of them left out and the other drew once would stay grey.
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) ASSERT_EQ(frame->getPixel32(x, y), 0xFFFFFFFFu) << x << "," << y;
}

TEST(Fills, EvenOddHolesAlphaZeroAndTheObjectsColour) {
  Canvas c(5);
  c.g.beginFill(0xFFFFFF);
  c.g.drawRect(0, 0, 5, 1);
  c.g.drawRect(1, 0, 3, 1);
  // Pixel 0 lies in one rectangle, pixel 1 in two and pixel 2 in all three; an odd count is filled
  // and an even one is a hole.
  c.g.drawRect(2, 0, 1, 1);
  c.g.endFill();
  EXPECT_EQ(c.row(), "#.#.#");

  Canvas faint(1);
  // The transform would add full alpha and full colour, yet a fill recorded with alpha 0 must
  // still leave the stage black.
  faint.sprite->get_transform()->set_colorTransform(lumo::geom::ColorTransform(1, 1, 1, 1, 255, 255, 255, 255));
  faint.g.beginFill(0xFFFFFF, 0);
  faint.g.drawRect(0, 0, 1, 1);
  EXPECT_EQ(faint.frame()->getPixel32(0, 0), 0xFF000000u);

  Canvas tinted(1);
  tinted.sprite->get_transform()->set_colorTransform(lumo::geom::ColorTransform(0.5, 1, 1, 1, 0, 64, 0, 0));
  tinted.sprite->set_alpha(0.5);
  tinted.g.beginFill(0xFFFFFF);
  tinted.g.drawRect(0, 0, 1, 1);
  tinted.g.endFill();
  // Red is 255 × 0.5 × 0.5, about 0x40. Green is 255 + 64, held at 255 before the alpha halves it
  // to 0x80; halving the unclamped 319 would give about 0xA0.
  EXPECT_EQ(tinted.frame()->getPixel32(0, 0), 0xFF408080u);
}

TEST(Fills, PolygonsFromLinesAndCircles) {
  Canvas c(8, 8);
  c.g.beginFill(0xFFFFFF);
  c.g.drawCircle(4, 4, 3);
  c.g.endFill();
  auto frame = c.frame();
  // Centres decide here too: (4.5, 1.5) is about 2.55 from the middle and inside the radius of 3,
  // while (1.5, 1.5) and (7.5, 4.5) are about 3.54 away.
  EXPECT_NE(frame->getPixel32(4, 4), 0xFF000000u);
  EXPECT_NE(frame->getPixel32(4, 1), 0xFF000000u);
  EXPECT_EQ(frame->getPixel32(1, 1), 0xFF000000u);
  EXPECT_EQ(frame->getPixel32(7, 4), 0xFF000000u);

  Canvas triangle(4, 4);
  triangle.g.beginFill(0xFFFFFF);
  triangle.g.moveTo(0, 0);
  triangle.g.lineTo(4, 0);
  triangle.g.lineTo(0, 4);  // closed by the fill
  triangle.g.endFill();
  // The long edge is a right edge: centres on it stay out.
  EXPECT_EQ(triangle.row(0), "###.");
  // The long edge is x + y = 4. In this row it passes through the centre (2.5, 1.5), so only two
  // pixels are left.
  EXPECT_EQ(triangle.row(1), "##..");
  EXPECT_EQ(triangle.row(2), "#...");
  EXPECT_EQ(triangle.row(3), "....");
}

TEST(Lines, ARectangleOutlineIsAOnePixelRing) {
  Canvas c(6, 6);
  c.g.lineStyle(0.5, 0xFFFFFFu);  // widened to one pixel
  c.g.drawRect(1, 1, 4, 4);
  // The one-pixel band around x = 1 holds the centre 0.5: the ring sits on columns and rows 0…4.
  EXPECT_EQ(c.row(0), "#####.");
  // The right side follows the same rule: the band from 4.5 to 5.5 includes the centre on its left
  // edge and excludes the one on its right, which gives column 4.
  EXPECT_EQ(c.row(1), "#...#.");
  EXPECT_EQ(c.row(3), "#...#.");
  EXPECT_EQ(c.row(4), "#####.");
  EXPECT_EQ(c.row(5), "......");
  c.g.clear();
  c.g.lineStyle(std::nan(""), 0xFFFFFFu);
  c.g.drawRect(1, 1, 4, 4);
  c.g.lineStyle();
  c.g.moveTo(0, 0);
  c.g.lineTo(5, 5);
  // Neither a NaN thickness nor a style without arguments draws a line. Row 0 shows both: the
  // rectangle's top side would fill it as above, and the diagonal would start in it.
  EXPECT_EQ(c.row(0), "......");
}

TEST(Lines, AnOpenPathIsStrokedWithoutClosing) {
  Canvas c(6, 6);
  c.g.lineStyle(1.0, 0xFFFFFFu);
  c.g.moveTo(0, 0.5);
  c.g.lineTo(6, 0.5);
  c.g.lineTo(6, 6);
  EXPECT_EQ(c.row(0), "######");
  // The upright line at x = 6 covers 5.5 to 6.5, so column 5 is in by its left edge. A closing
  // line back to the start would cross this row near x = 2.
  EXPECT_EQ(c.row(2), ".....#");
  EXPECT_EQ(c.row(5), ".....#");
}

TEST(Blending, TheFourDrawnModes) {
  // Grey 0x80 is drawn over 0x40C0FF. Adding gives 0xC0 in red and saturates the others;
  // multiplying scales each channel by 128 / 255, so 0x40 becomes 0x20; screening gives 0x40 +
  // 0x80 - 0x20 = 0xA0. OVERLAY and SUBTRACT are expected to give the plain source colour, as
  // NORMAL does.
  struct Case {
    BlendMode mode;
    uint32_t expected;
  } cases[] = {
      {BlendMode::NORMAL, 0xFF808080},   {BlendMode::ADD, 0xFFC0FFFF},   {BlendMode::MULTIPLY, 0xFF206080},
      {BlendMode::SCREEN, 0xFFA0E0FF}, {BlendMode::OVERLAY, 0xFF808080}, {BlendMode::SUBTRACT, 0xFF808080},
  };
  for (const Case& c : cases) {
    auto stage = make<Stage>(1, 1, 0x40C0FFu);
    auto bitmap = make<Bitmap>(bitmapOf(1, 1, {0xFF808080}));
    bitmap->set_blendMode(c.mode);
    stage->addChild(bitmap);
    EXPECT_EQ(support::renderWithSoftware(*stage)->getPixel32(0, 0), c.expected) << static_cast<int>(c.mode);
  }
}

TEST(Blending, OverrideAppliesToLaterCommandsAndNullIsNormal) {
  Canvas c(3);
  c.g.beginFill(0x404040);
  c.g.drawRect(0, 0, 3, 1);
  c.g.endFill();
  c.g.overrideBlendMode(BlendMode::ADD);
  c.g.beginFill(0x404040);
  c.g.drawRect(1, 0, 2, 1);
  c.g.endFill();
  c.g.overrideBlendMode(std::nullopt);
  c.g.beginFill(0x404040);
  c.g.drawRect(2, 0, 1, 1);
  c.g.endFill();
  auto frame = c.frame();
  EXPECT_EQ(frame->getPixel(0, 0), 0x404040u);
  EXPECT_EQ(frame->getPixel(1, 0), 0x808080u);
  // This pixel was 0x40, then 0x80 by adding, and the last opaque fill replaced it. Had the null
  // override kept ADD, it would be 0xC0.
  EXPECT_EQ(frame->getPixel(2, 0), 0x404040u);
}

TEST(BitmapFills, RepeatOrClampAndTrianglesWithTextureCoordinates) {
  auto texture = bitmapOf(2, 1, {0xFFFF0000, 0xFF00FF00});
  Canvas repeat(5);
  repeat.g.beginBitmapFill(texture);
  repeat.g.drawRect(0, 0, 5, 1);
  repeat.g.endFill();
  auto frame = repeat.frame();
  // Pixels 2 and 3 lie past the two texels and wrap round to texels 0 and 1.
  EXPECT_EQ(frame->getPixel(2, 0), 0xFF0000u);
  EXPECT_EQ(frame->getPixel(3, 0), 0x00FF00u);
  Canvas clamp(5);
  lumo::geom::Matrix shift(1, 0, 0, 1, 1, 0);
  clamp.g.beginBitmapFill(texture, &shift, false);
  clamp.g.drawRect(0, 0, 5, 1);
  clamp.g.endFill();
  frame = clamp.frame();
  // The shift puts texel 0 at pixel 1, so pixel 0 asks for texel -1 and gets the red edge;
  // wrapping would give green. Pixel 4 asks for texel 3 and gets the green edge.
  EXPECT_EQ(frame->getPixel(0, 0), 0xFF0000u);
  EXPECT_EQ(frame->getPixel(2, 0), 0x00FF00u);
  EXPECT_EQ(frame->getPixel(4, 0), 0x00FF00u);

  Canvas mapped(4, 4);
  mapped.g.beginBitmapFill(bitmapOf(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
  // The square (0, 0)…(4, 4) with u, v across it, as two triangles of u, v, t triples.
  mapped.g.drawTriangles(doubles({0, 0, 4, 0, 4, 4, 0, 4}),
                         std::make_shared<runtime::Array<int32_t>>(runtime::Array<int32_t>{0, 1, 2, 0, 2, 3}),
                         doubles({0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1}));
  mapped.g.endFill();
  frame = mapped.frame();
  // Each corner pixel's centre is an eighth of the square away from its two sides, well inside one
  // of the four texels, so the colours are unmixed and a swapped u and v would show.
  EXPECT_EQ(frame->getPixel(0, 0), 0xFF0000u);
  EXPECT_EQ(frame->getPixel(3, 0), 0x00FF00u);
  EXPECT_EQ(frame->getPixel(0, 3), 0x0000FFu);
  EXPECT_EQ(frame->getPixel(3, 3), 0xFFFFFFu);
}

TEST(Clipping, NestedScrollRectanglesIntersect) {
  auto stage = make<Stage>(6, 1, 0x000000u);
  auto outer = make<Sprite>();
  lumo::geom::Rectangle outerRect(0, 0, 4, 1);
  outer->set_scrollRect(&outerRect);
  auto inner = make<Sprite>();
  inner->set_x(2);
  lumo::geom::Rectangle innerRect(0, 0, 4, 1);
  inner->set_scrollRect(&innerRect);
  inner->get_graphics()->beginFill(0xFFFFFF);
  // Wide enough to cover the whole row, so the clips alone decide the result: the outer one keeps
  // 0 to 4, the inner one, moved by 2, keeps 2 to 6, and both together leave columns 2 and 3.
  inner->get_graphics()->drawRect(-10, 0, 20, 1);
  outer->addChild(inner);
  stage->addChild(outer);
  auto frame = support::renderWithSoftware(*stage);
  std::string row;
  for (int32_t x = 0; x < 6; ++x) row += frame->getPixel32(x, 0) == 0xFF000000u ? '.' : '#';
  EXPECT_EQ(row, "..##..");
}

TEST(Quads, RecordedCommandsSurviveTheArraysBeingReused) {
  Canvas c(2);
  auto shader = make<support::QuadShader>();
  auto rects = doubles({0, 0, 1, 1});
  auto transforms = doubles({1, 0, 0, 1, 0, 0});
  shader->prepare(bitmapOf(1, 1, {0xFFFFFFFF}), false, doubles({1, 1, 1, 1}), false);
  c.g.beginShaderFill(shader);
  c.g.drawQuads(rects, nullptr, transforms);
  // The batch empties and refills its arrays for the next frame, as the engine does.
  rects->clear();
  transforms->vector() = {1, 0, 0, 1, 1, 0};
  // Reading the arrays at render time would find no rectangle, or one moved to pixel 1. Only the
  // values held when drawQuads was called give this row.
  EXPECT_EQ(c.row(), "#.");
  // Indices pick regions, one quad per index; missing transforms are the identity.
  c.g.clear();
  shader->prepare(bitmapOf(2, 1, {0xFF000000, 0xFFFFFFFF}), false, doubles({1, 1, 1, 1, 1, 1, 1, 1}), false);
  c.g.beginShaderFill(shader);
  c.g.drawQuads(doubles({0, 0, 1, 1, 1, 0, 1, 1}),
                std::make_shared<runtime::Array<int32_t>>(runtime::Array<int32_t>{1}));
  // Index 1 picks the white texel and the identity puts it at pixel 0, although its region starts
  // at x = 1. Region 0 is black and would leave the row empty.
  EXPECT_EQ(c.row(), "#.");
}

// Nine quads taking turns among three bitmaps, overlapping, some half transparent and tinted.
render::QuadBatch quadsTakingTurns() {
  render::QuadBatch batch;
  batch.hasTransform = true;
  batch.hasColorTransform = true;
  batch.bitmaps = {bitmapOf(2, 2, {0xFFFF0000, 0xFF00FF00, 0x80000080, 0}), bitmapOf(3, 1, {0xFFFFFFFF, 0x40FFFF00, 0xFF0000FF}),
                   bitmapOf(1, 1, {0x80FF00FF})};
  // The runs at the end repeat this order as bitmap, first quad and count, so the two have to
  // change together.
  const uint32_t order[9] = {0, 0, 1, 1, 1, 2, 0, 0, 0};
  for (uint32_t k = 0; k < 9; ++k) {
    render::Quad quad;
    const auto& bitmap = *batch.bitmaps[order[k]];
    quad.width = bitmap.textureWidth();
    quad.height = bitmap.textureHeight();
    // Each quad is stretched to twice its width but starts only one pixel after the one before,
    // and the rows cycle through 0, 1 and 2. Quads thus cover parts of others, and drawing them
    // out of order can change the frame.
    quad.matrix = {2, 0, 0, 1, double(k), double(k % 3)};
    quad.alpha = k % 2 ? 0.5f : 1.0f;
    quad.multiplier[1] = k % 3 ? 0.75f : 1.0f;
    quad.offset[0] = float(k * 7);
    batch.quads.push_back(quad);
  }
  batch.runs = {{0, 0, 2}, {1, 2, 3}, {2, 5, 1}, {0, 6, 3}};
  return batch;
}

std::vector<uint32_t> drawnPixels(const std::vector<render::QuadBatch>& batches) {
  render::Surface surface;
  backend::software::SoftwareRenderer renderer(surface);
  renderer.beginFrame(24, 4, 0x102030u);
  render::RenderState owner;
  // Read after beginFrame, which sets the frame's size, so that the clip spans all 24 by 4 pixels.
  // The quads fit: the last ends at x = 12 and y = 4.
  owner.clip = renderer.bounds();
  owner.alpha = 0.9;
  for (const render::QuadBatch& batch : batches) renderer.drawQuads(owner, batch);
  renderer.endFrame();
  return surface.pixels();
}

TEST(Quads, RunsOfBitmapsDrawAsABatchEachAndBadRunsAreCutOrSkipped) {
  const render::QuadBatch batch = quadsTakingTurns();
  std::vector<render::QuadBatch> apart;
  for (const render::QuadRun& run : batch.runs) {
    render::QuadBatch one = batch;
    // With one bitmap and only this run's quads left in the copy, both indices in its run start
    // again from 0. The flags for the transforms come along with the copy.
    one.bitmaps = {batch.bitmaps[run.bitmap]};
    one.quads.assign(batch.quads.begin() + run.first, batch.quads.begin() + run.first + run.count);
    one.runs = {{0, 0, run.count}};
    apart.push_back(std::move(one));
  }
  // The batches are drawn in the order of the runs, so overlapping quads stack alike and the
  // frames must be equal.
  EXPECT_EQ(drawnPixels({batch}), drawnPixels(apart));

  // A run without a bitmap, of a null bitmap, empty, or past the last quad (cut there).
  render::QuadBatch bad = batch;
  bad.bitmaps.push_back(nullptr);
  // The batch has four bitmaps, the last of them null, and nine quads. Bitmap 7 does not exist, 3
  // is the null one, and a first quad of 9 is already past the end. The run of 100 from quad 5 is
  // cut to 4.
  bad.runs = {{0, 0, 2}, {7, 2, 3}, {3, 2, 3}, {1, 2, 0}, {2, 5, 100}, {0, 9, 1}};
  render::QuadBatch good = batch;
  good.runs = {{0, 0, 2}, {2, 5, 4}};
  EXPECT_EQ(drawnPixels({bad}), drawnPixels({good}));
  // The cut run draws quads 6 to 8 with bitmap 2 in place of 0. The frame must therefore differ
  // from the first batch's, which shows that the equality above was not met by drawing the usual
  // runs.
  EXPECT_NE(drawnPixels({good}), drawnPixels({batch}));
}

} // namespace
