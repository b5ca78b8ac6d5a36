#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "lumo/display/Bitmap.h"
#include "lumo/display/Sprite.h"
#include "platform/backend/gl/GlTestContext.h"
#include "platform/support/ComparisonScenes.h"
#include "platform/support/FigureSheet.h"
#include "platform/support/QuadShader.h"
#include "platform/support/ReferenceImages.h"
#include "platform/support/RenderScenes.h"
#include "runtime/Make.h"

namespace {

using lumo::display::Bitmap;
using lumo::display::BitmapData;
using lumo::display::Sprite;
using lumo::display::Stage;
using runtime::make;
using Doubles = runtime::Array<double>;

std::shared_ptr<Doubles> doubles(std::vector<double> values) { return std::make_shared<Doubles>(std::move(values)); }

// Counts the GL calls the renderer makes, by wrapping entries of its function table.
struct CallCounts {
  int draws = 0, pointDraws = 0, uploads = 0, texturesMade = 0, programsMade = 0, textureBinds = 0, programSwitches = 0,
      blendChanges = 0, blendingOff = 0;
};
CallCounts counts;
backend::gl::GlFunctions real;

void countDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  ++counts.draws;
  real.DrawElements(mode, count, type, indices);
}
void countDrawArrays(GLenum mode, GLint first, GLsizei count) {
  ++counts.draws;
  if (mode == GL_POINTS) ++counts.pointDraws;
  real.DrawArrays(mode, first, count);
}
void countTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                     GLenum format, GLenum type, const void* pixels) {
  ++counts.uploads;
  ++counts.texturesMade;
  real.TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
void countTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                        GLenum type, const void* pixels) {
  ++counts.uploads;
  real.TexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}
GLuint countCreateProgram() {
  ++counts.programsMade;
  return real.CreateProgram();
}
void countBindTexture(GLenum target, GLuint name) {
  ++counts.textureBinds;
  real.BindTexture(target, name);
}
void countUseProgram(GLuint program) {
  ++counts.programSwitches;
  real.UseProgram(program);
}
void countBlendFunc(GLenum source, GLenum destination) {
  ++counts.blendChanges;
  real.BlendFunc(source, destination);
}
void countDisable(GLenum cap) {
  if (cap == GL_BLEND) ++counts.blendingOff;
  real.Disable(cap);
}

class GlRendererCalls : public testing::Test {
protected:
  void SetUp() override {
    context = gltest::GlTestContext::open();
    ASSERT_TRUE(context);
    backend::gl::GlFunctions& gl = context->renderer().functions();
    real = gl;
    gl.DrawElements = countDrawElements;
    gl.DrawArrays = countDrawArrays;
    gl.TexImage2D = countTexImage2D;
    gl.TexSubImage2D = countTexSubImage2D;
    gl.CreateProgram = countCreateProgram;
    gl.BindTexture = countBindTexture;
    gl.UseProgram = countUseProgram;
    gl.BlendFunc = countBlendFunc;
    gl.Disable = countDisable;
    counts = {};
  }
  void TearDown() override {
    if (context) context->renderer().functions() = real;
  }
  // One frame; the calls it made.
  CallCounts frame(Stage& stage) {
    counts = {};
    lastFrame = context->render(stage);
    EXPECT_EQ(context->renderer().takeErrors(), "");
    return counts;
  }

  std::unique_ptr<gltest::GlTestContext> context;
  std::shared_ptr<BitmapData> lastFrame;
};

// A 1 × 1 quad at (x, y) for each entry.
std::shared_ptr<Doubles> unitQuadsAt(const std::vector<std::pair<double, double>>& places) {
  std::vector<double> transforms;
  for (auto [x, y] : places) transforms.insert(transforms.end(), {1, 0, 0, 1, x, y});
  return doubles(transforms);
}

TEST_F(GlRendererCalls, EachQuadBatchIsOneDrawCallHoweverManyQuadsItHas) {
  auto stage = make<Stage>(64, 64, 0x000000u);
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  auto& g = *canvas->get_graphics();
  auto red = support::bitmapOf(1, 1, {0xFFFF0000});
  auto green = support::bitmapOf(1, 1, {0xFF00FF00});
  auto shader = make<support::QuadShader>();
  // A: one quad; B: 20 000 quads (more corners than 16-bit indices reach); A again: three quads.
  shader->prepare(red, false, doubles({1, 1, 1, 1}), false);
  g.beginShaderFill(shader);
  g.drawQuads(doubles({0, 0, 1, 1}), nullptr, unitQuadsAt({{0, 0}}));
  std::vector<double> rects, transforms;
  for (int i = 0; i < 20000; ++i) {
    rects.insert(rects.end(), {0, 0, 1, 1});
    transforms.insert(transforms.end(), {1, 0, 0, 1, double(i % 64), double(1 + i / 64 % 60)});
  }
  shader->prepare(green, false, doubles(std::vector<double>(4 * 20000, 1)), false);
  g.beginShaderFill(shader);
  g.drawQuads(doubles(rects), nullptr, doubles(transforms));
  shader->prepare(red, false, doubles(std::vector<double>(12, 1)), false);
  g.beginShaderFill(shader);
  g.drawQuads(doubles({0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1}), nullptr, unitQuadsAt({{61, 63}, {62, 63}, {63, 63}}));
  // The first frame draws A before it uploads B; after that the three batches, whose bitmaps share
  // an atlas page, are one draw.
  EXPECT_EQ(frame(*stage).draws, 2);
  EXPECT_EQ(lastFrame->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(lastFrame->getPixel32(5, 1), 0xFF00FF00u);
  EXPECT_EQ(lastFrame->getPixel32(63, 60), 0xFF00FF00u);  // the last quads of batch B
  EXPECT_EQ(lastFrame->getPixel32(63, 63), 0xFFFF0000u);  // drawn after B, over it
  EXPECT_EQ(frame(*stage).draws, 1);  // the recorded batches, drawn again
  EXPECT_EQ(lastFrame->getPixel32(63, 63), 0xFFFF0000u);
}

// Unrotated squares go out as point sprites; they must cover and sample what two triangles would:
// fractional places, places a sub-pixel step off a pixel centre, scaled squares, squares cut by
// every edge of the frame, and one whose centre is outside (drawn as triangles).
TEST_F(GlRendererCalls, SquareQuadsDrawnAsPointSpritesMatchTheSoftwareRenderer) {
  auto stage = make<Stage>(64, 48, 0x203040u);
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  auto& g = *canvas->get_graphics();
  auto shader = make<support::QuadShader>();
  const double step = 1.0 / 256;
  const std::vector<std::vector<double>> transforms = {
      {1, 0, 0, 1, 0.3, 0.7},          {1, 0, 0, 1, 10.5, 2.5},       {1, 0, 0, 1, 20 + step, 3 - step},
      {2, 0, 0, 2, 30.25, 10.75},      {0.5, 0, 0, 0.5, 5.125, 30.0625}, {1, 0, 0, 1, 60.4, 20},
      {1, 0, 0, 1, 40, 44.6},          {1, 0, 0, 1, -3.3, 25},        {1, 0, 0, 1, 15, -2.2},
      {1, 0, 0, 1, -6, 35},            {1.5, 0, 0, 1.5, 44.5 - step, 26.5 + step}};
  std::vector<double> rects, matrices;
  for (const auto& m : transforms) {
    rects.insert(rects.end(), {0, 0, 8, 8});
    matrices.insert(matrices.end(), m.begin(), m.end());
  }
  for (auto [alpha, smooth] : {std::pair{true, false}, std::pair{false, false}, std::pair{true, true}}) {
    g.clear();
    shader->prepare(support::patternBitmap(8, 8), smooth, doubles(std::vector<double>(4 * transforms.size(), 0.6)),
                    false);
    shader->hasTransform->value->set(0, alpha);  // the quad alpha, or the texels as they are
    g.beginShaderFill(shader);
    g.drawQuads(doubles(rects), nullptr, doubles(matrices));
    frame(*stage);  // uploads
    EXPECT_GT(frame(*stage).pointDraws, 0);
    const std::string what = std::string(alpha ? "points with alpha" : "plain points") + (smooth ? ", smoothed" : "");
    EXPECT_EQ(support::countDifferences(what, *lastFrame, *support::renderWithSoftware(*stage), 2), 0);
  }
}

// Fragments the frame's draws shaded (an occlusion query: with no depth test, every fragment that
// is not discarded passes).
int64_t fragmentsShaded(gltest::GlTestContext& context, Stage& stage, std::shared_ptr<BitmapData>& frame) {
  auto begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
  auto end = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
  auto make = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
  auto remove = reinterpret_cast<PFNGLDELETEQUERIESPROC>(SDL_GL_GetProcAddress("glDeleteQueries"));
  auto result = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
  if (!begin || !end || !make || !remove || !result) {
    ADD_FAILURE() << "no occlusion queries";
    return -1;
  }
  GLuint query = 0;
  make(1, &query);
  begin(GL_SAMPLES_PASSED, query);
  frame = context.render(stage);
  end(GL_SAMPLES_PASSED);
  GLuint passed = 0;
  result(query, GL_QUERY_RESULT, &passed);
  remove(1, &query);
  return passed;
}

// A figure off the cell grid in a sprite small enough for an atlas page (a disc, as a sprite's
// figure amid its frame's transparent texels) is shaded only within its own box: as points, the
// square of that box; as quads, the box. The pixels stay those of the whole frames.
TEST_F(GlRendererCalls, SmallSpritesShadeOnlyTheBoxOfTheirFigure) {
  std::vector<uint32_t> disc(32 * 32, 0);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x)
      if ((2 * x - 31) * (2 * x - 31) + (2 * y - 35) * (2 * y - 35) < 300)
        disc[size_t(y * 32 + x)] = 0xFF000000u | uint32_t(0x305070 + 0x030201 * (x + y));
  // The disc's box: columns 7…24 and rows 9…26, 18 × 18.
  struct Case {
    const char* name;
    double sx;
    int64_t fragments;  // each sprite's
  } cases[] = {{"points", 1, 18 * 18}, {"quads", 1.5, 27 * 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stage = make<Stage>(64, 64, 0x203040u);
    auto canvas = make<Sprite>();
    stage->addChild(canvas);
    auto shader = make<support::QuadShader>();
    // Alpha 0.6 keeps blending on: transparent texels are shaded, not discarded.
    shader->prepare(support::bitmapOf(32, 32, disc), false, doubles(std::vector<double>(8, 0.6)), false);
    canvas->get_graphics()->beginShaderFill(shader);
    canvas->get_graphics()->drawQuads(doubles({0, 0, 32, 32, 0, 0, 32, 32}), nullptr,
                                      doubles({c.sx, 0, 0, 1, 2.3, 3, c.sx, 0, 0, 1, 14.3, 28}));
    frame(*stage);  // uploads
    EXPECT_EQ(fragmentsShaded(*context, *stage, lastFrame), 2 * c.fragments);
    EXPECT_EQ(support::countDifferences(c.name, *lastFrame, *support::renderWithSoftware(*stage), 2), 0);
  }
}

// A batch whose texels are each opaque or transparent black, drawn unchanged, goes out with
// blending off and its transparent texels discarded: it must leave what was under them, and a
// translucent draw after it must blend again. Anything else about the batch keeps blending on.
TEST_F(GlRendererCalls, CutOutSpritesDrawWithBlendingOffAndMatchTheSoftwareRenderer) {
  std::vector<uint32_t> disc;
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const int32_t dx = 2 * x - 7, dy = 2 * y - 7;
      disc.push_back(dx * dx + dy * dy < 64 ? 0xFF000000u | uint32_t(0x30A050 + 0x0B0705 * (x + y)) : 0u);
    }
  std::vector<uint32_t> discWithAnEdge = disc;
  discWithAnEdge[3] = 0x80FFFFFFu;
  struct Case {
    const char* name;
    std::vector<uint32_t> texels;
    double alpha;
    bool hasTransform, smooth, square;
    lumo::display::BlendMode blend;
    bool blendingOff;
  } cases[] = {
      {"a cut-out as points", disc, 1, true, false, true, lumo::display::BlendMode::NORMAL, true},
      {"a cut-out as quads", disc, 1, true, false, false, lumo::display::BlendMode::NORMAL, true},
      {"a cut-out with its texels as they are", disc, 0.5, false, false, true, lumo::display::BlendMode::NORMAL, true},
      {"a cut-out at alpha 0.6", disc, 0.6, true, false, true, lumo::display::BlendMode::NORMAL, false},
      {"a cut-out smoothed", disc, 1, true, true, false, lumo::display::BlendMode::NORMAL, false},
      {"a cut-out added", disc, 1, true, false, true, lumo::display::BlendMode::ADD, false},
      {"a translucent texel", discWithAnEdge, 1, true, false, true, lumo::display::BlendMode::NORMAL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stage = make<Stage>(48, 32, 0x203040u);
    // Under and over the sprites, each too large for an atlas page, so each a draw of its own.
    stage->addChild(make<Bitmap>(support::patternBitmap(70, 40)));
    auto canvas = make<Sprite>();
    canvas->set_blendMode(c.blend);
    stage->addChild(canvas);
    auto& g = *canvas->get_graphics();
    auto shader = make<support::QuadShader>();
    shader->prepare(support::bitmapOf(8, 8, c.texels), c.smooth, doubles(std::vector<double>(12, c.alpha)), false);
    shader->hasTransform->value->set(0, c.hasTransform);
    g.beginShaderFill(shader);
    const double sx = c.square ? 1 : 1.5;
    g.drawQuads(doubles({0, 0, 8, 8, 0, 0, 8, 8, 0, 0, 8, 8}), nullptr,
                doubles({sx, 0, 0, 1, 3.2, 4, sx, 0, 0, 1, 9.7, 7.25, sx, 0, 0, 1, 30.2, 20}));
    auto over = make<Bitmap>(support::patternBitmap(70, 10));
    over->set_x(6);
    over->set_y(6);
    stage->addChild(over);
    frame(*stage);  // uploads
    EXPECT_EQ(frame(*stage).blendingOff > 0, c.blendingOff);
    EXPECT_EQ(support::countDifferences(c.name, *lastFrame, *support::renderWithSoftware(*stage), 2), 0);
  }
}

// Frames of a sheet too large for an atlas page, each a figure amid transparent texels, are drawn
// cut down to where the figure shows: every way of drawing them must leave the pixels the whole
// frames give in the software renderer, a frame with nothing showing draws nothing, and a frame
// whose quad reaches past the sheet (clamped texels repeat its edge) is drawn whole.
TEST_F(GlRendererCalls, FramesCutToWhereTheirTexelsShowMatchTheSoftwareRenderer) {
  std::vector<uint32_t> sheet(96 * 80, 0);
  for (int32_t y = 0; y < 80; ++y)
    for (int32_t x = 0; x < 96; ++x) {
      const int32_t fx = x % 48, fy = y % 40;
      // On the cells' edges, where a smoothed sample outside reads the figure.
      const bool figure = x < 48 && fx >= 16 && fx < 40 && fy >= 24 && fy < 32;
      const bool edge = fx == 16 || fx == 39 || fy == 24 || fy == 31;
      if (figure) sheet[size_t(y) * 96 + size_t(x)] = (edge ? 0x90000000u : 0xFF000000u) | uint32_t(0x305070 + 0x030201 * (fx + fy));
    }
  sheet[79 * 96 + 95] = 0xFFFFFFFFu;  // the last frame's corner texel, repeated past the edge
  struct Case {
    const char* name;
    std::vector<double> matrix;
    double alpha;
    bool hasTransform, smooth;
  } cases[] = {
      {"at whole pixels", {1, 0, 0, 1, 3, 2}, 1, true, false},
      {"at fractional places", {1, 0, 0, 1, 2.3, 1.6}, 1, true, false},
      {"halved", {0.5, 0, 0, 0.5, 1.25, 0.75}, 1, true, false},
      {"enlarged and smoothed", {1.5, 0, 0, 1.25, -4.2, -6.1}, 1, true, true},
      {"turned", {0.866, 0.5, -0.5, 0.866, 30.4, -8.7}, 1, true, false},
      {"turned and smoothed", {0.866, 0.5, -0.5, 0.866, 30.4, -8.7}, 1, true, true},
      {"at alpha 0.7", {1, 0, 0, 1, 2.5, 3.5}, 0.7, true, false},
      {"texels as they are", {1, 0, 0, 1, 2.5, 3.5}, 0.3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stage = make<Stage>(64, 48, 0x203040u);
    auto canvas = make<Sprite>();
    stage->addChild(canvas);
    auto& g = *canvas->get_graphics();
    auto shader = make<support::QuadShader>();
    shader->prepare(support::bitmapOf(96, 80, sheet), c.smooth, doubles(std::vector<double>(16, c.alpha)), false);
    shader->hasTransform->value->set(0, c.hasTransform);
    g.beginShaderFill(shader);
    // The figure's frame, an empty frame, and the last frame's corner drawn past the sheet.
    g.drawQuads(doubles({0, 0, 48, 40, 48, 0, 48, 40, 0, 40, 48, 40, 90, 74, 10, 10}), nullptr,
                doubles({c.matrix[0], c.matrix[1], c.matrix[2], c.matrix[3], c.matrix[4], c.matrix[5],  //
                         1, 0, 0, 1, 10, 10, 1, 0, 0, 1, 16.5, 20, 1, 0, 0, 1, 50, 36}));
    frame(*stage);  // uploads
    EXPECT_EQ(support::countDifferences(c.name, *lastFrame, *support::renderWithSoftware(*stage), 2), 0);
  }
  // Nothing shows in a frame of transparent texels: it draws nothing.
  auto stage = make<Stage>(32, 32, 0x203040u);
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  auto shader = make<support::QuadShader>();
  shader->prepare(support::bitmapOf(96, 80, sheet), false, doubles({1, 1, 1, 1}), false);
  canvas->get_graphics()->beginShaderFill(shader);
  canvas->get_graphics()->drawQuads(doubles({48, 0, 48, 40}), nullptr, doubles({1, 0, 0, 1, 0, 0}));
  frame(*stage);
  EXPECT_EQ(frame(*stage).draws, 0);
}

// Cutting a quad to where its texels show leaves every pixel the whole quad draws: each frame of
// a sheet (figureSheet: figures on the cell grid, off it and touching their frame's edges, fringes
// of alpha 1 and 254) flipped on each axis, turned by quarters and by 30°, scaled (negative too),
// skewed, at whole, half and fractional places and places a sub-pixel step off them, nearest and
// smoothed, in an atlas slot and in a texture of its own, plain and at an alpha. Drawn cut and
// whole, the frames must be the same (nearest) or within a level (smoothed), and the software
// renderer's within the GL tolerance.
TEST(GlRendererCover, QuadsCutToWhereTheirTexelsShowDrawWhatTheWholeQuadsDraw) {
  const double step = 1.0 / 256, turn = std::acos(-1.0) / 6;
  const std::vector<std::vector<double>> linear = {
      {1, 0, 0, 1},     {-1, 0, 0, 1},  {1, 0, 0, -1},   {-1, 0, 0, -1},  {0, 1, -1, 0},  {0, -1, 1, 0},
      {std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn)},
      {-std::cos(turn), std::sin(turn), std::sin(turn), std::cos(turn)},
      {0.5, 0, 0, 0.5}, {-0.5, 0, 0, 0.5}, {0.5, 0, 0, -0.5}, {0.37, 0, 0, 0.37}, {1.5, 0, 0, 1.5},
      {2, 0, 0, -1.25}, {-2, 0, 0, -2},   {1, 0, 0.3, 1},   {0.25, 0, 0, 0.25}, {0.1, 0, 0, -0.1}};
  const double places[] = {0, 0.5, 0.25, step, 0.5 - step, 1 - step, 0.3, 0.75, 0.62};
  const size_t placeCount = sizeof places / sizeof places[0];
  // Each frame of each transform in a 36-pixel cell, turned about the frame's centre; scaled, or
  // turned other than by quarters, about a point off the texel grid, so that no pixel centre
  // falls on a texel's edge, where GL's interpolated coordinates may take either texel.
  std::vector<double> rects, matrices;
  size_t sprite = 0;
  for (const auto& m : linear) {
    const bool quarters = std::abs(m[0]) + std::abs(m[1]) == 1 && std::abs(m[2]) + std::abs(m[3]) == 1;
    const double pivotX = quarters ? 8 : 8.17, pivotY = quarters ? 8 : 8.29;
    for (int32_t frame = 0; frame < 9; ++frame, ++sprite) {
      rects.insert(rects.end(), {double(frame % 3 * 16), double(frame / 3 * 16), 16, 16});
      const double cx = double(sprite % 14) * 36 + 18 + places[sprite % placeCount];
      const double cy = double(sprite / 14) * 36 + 18 + places[(sprite * 3 + 1) % placeCount];
      matrices.insert(matrices.end(), {m[0], m[1], m[2], m[3], cx - pivotX * m[0] - pivotY * m[2],
                                       cy - pivotX * m[1] - pivotY * m[3]});
    }
  }
  auto context = gltest::GlTestContext::open(504, 432);
  ASSERT_TRUE(context);
  for (uint32_t fringe : {1u, 254u})
    for (bool smooth : {false, true})
      for (bool atlas : {true, false})
        for (double alpha : {1.0, 0.6}) {
          const std::string what = std::string(smooth ? "smoothed" : "nearest") + ", fringe " + std::to_string(fringe) +
                                   (atlas ? ", small sheet" : ", large sheet") + (alpha < 1 ? ", at an alpha" : "");
          SCOPED_TRACE(what);
          auto stage = make<Stage>(504, 432, 0x203040u);
          auto canvas = make<Sprite>();
          stage->addChild(canvas);
          auto shader = make<support::QuadShader>();
          shader->prepare(support::figureSheet(fringe, atlas ? 0 : 20), smooth, doubles(std::vector<double>(4 * sprite, alpha)),
                          false);
          shader->hasTransform->value->set(0, alpha < 1);
          canvas->get_graphics()->beginShaderFill(shader);
          canvas->get_graphics()->drawQuads(doubles(rects), nullptr, doubles(matrices));
          context->renderer().setCutsToCover(false);
          auto whole = context->render(*stage);
          context->renderer().setCutsToCover(true);
          auto cut = context->render(*stage);
          EXPECT_EQ(context->renderer().takeErrors(), "");
          EXPECT_EQ(support::countDifferences(what + ", cut against whole", *cut, *whole, smooth ? 1 : 0), 0);
          EXPECT_EQ(support::countDifferences(what + ", against software", *cut, *support::renderWithSoftware(*stage), 2), 0);
        }
}

TEST_F(GlRendererCalls, RunsOfBitmapsOnOnePageAreOneDrawAndABitmapOfItsOwnSplitsIt) {
  auto stage = make<Stage>(64, 16, 0x000000u);
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  auto& g = *canvas->get_graphics();
  // Eight small bitmaps share an atlas page; one of 80 × 80 gets a texture of its own.
  std::vector<std::shared_ptr<BitmapData>> bitmaps;
  for (uint32_t i = 0; i < 8; ++i) bitmaps.push_back(support::bitmapOf(2, 2, std::vector<uint32_t>(4, 0xFF102030u + i * 0x1C1408u)));
  bitmaps.push_back(make<BitmapData>(80, 80, true, 0x80FFFFFFu));
  auto shader = make<support::QuadShader>();
  shader->prepare(bitmaps[0], false, nullptr, false);
  // Quad k takes bitmap order[k] at (k · 3, k % 2); the big one shows a 2 × 2 corner.
  auto drawInTurns = [&](const std::vector<uint32_t>& order) {
    std::vector<lumo::display::Graphics::Quad> quads;
    std::vector<lumo::display::Graphics::QuadRun> runs;
    for (uint32_t k = 0; k < order.size(); ++k) {
      lumo::display::Graphics::Quad quad;
      quad.width = quad.height = 2;
      quad.matrix.tx = 3.0 * k;
      quad.matrix.ty = k % 2;
      quads.push_back(quad);
      runs.push_back({order[k], k, 1});
    }
    g.beginShaderFill(shader);
    g._drawQuadRuns(quads, runs, bitmaps);
    EXPECT_TRUE(quads.empty() && runs.empty());
  };
  drawInTurns({0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7});
  frame(*stage);  // uploads
  EXPECT_EQ(frame(*stage).draws, 1);
  EXPECT_EQ(support::countDifferences("runs on one page", *lastFrame, *support::renderWithSoftware(*stage), 2), 0);
  g.clear();
  drawInTurns({0, 1, 8, 2, 3});
  frame(*stage);
  EXPECT_EQ(frame(*stage).draws, 3);
  EXPECT_EQ(support::countDifferences("runs on two textures", *lastFrame, *support::renderWithSoftware(*stage), 2), 0);
}

TEST_F(GlRendererCalls, AFillOrATriangleBatchIsOneDrawCall) {
  auto stage = make<Stage>(48, 32, 0x000000u);
  auto sprite = make<Sprite>();
  stage->addChild(sprite);
  auto& g = *sprite->get_graphics();
  g.beginFill(0x3366FF, 0.5);
  g.drawCircle(20, 16, 14.5);  // one span per row
  g.endFill();
  std::vector<double> vertices;
  for (int i = 0; i < 40; ++i) vertices.insert(vertices.end(), {double(i), 0, double(i) + 3, 30, double(i), 30});
  g.beginFill(0xFF0000, 0.25);
  g.drawTriangles(doubles(vertices));
  g.endFill();
  EXPECT_EQ(frame(*stage).draws, 2);
}

TEST_F(GlRendererCalls, AnOpaqueFillOverTheWholeFrameBeforeAnyDrawIsAClear) {
  struct Case {
    const char* name;
    double alpha;
    double left;           // the fill's left edge: 0 covers the frame
    bool circleFirst;      // something drawn before the fill
    int draws;
    uint32_t corner;       // the pixel at (0, 0) after the frame
  };
  const Case cases[] = {
      {"first and opaque: cleared", 1, 0, false, 0, 0xFF3366CCu},
      {"half transparent", 0.5, 0, false, 1, 0xFF1A3366u},
      {"not the whole frame", 1, 1, false, 1, 0xFF000000u},
      {"after another draw", 1, 0, true, 2, 0xFF3366CCu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stage = make<Stage>(24, 16, 0x000000u);
    auto sprite = make<Sprite>();
    stage->addChild(sprite);
    auto& g = *sprite->get_graphics();
    if (c.circleFirst) {
      g.beginFill(0xFF0000, 1);
      g.drawCircle(12, 8, 4);
      g.endFill();
    }
    g.beginFill(0x3366CC, c.alpha);
    g.drawRect(c.left, 0, 24 - c.left, 16);
    g.endFill();
    g.beginFill(0x00FF00, 1);  // drawn over the fill afterwards, as sprites over a background
    g.drawRect(20, 12, 4, 4);
    g.endFill();
    EXPECT_EQ(frame(*stage).draws, c.draws + 1);
    EXPECT_EQ(lastFrame->getPixel32(0, 0), c.corner);
    EXPECT_EQ(lastFrame->getPixel32(23, 15), 0xFF00FF00u);
    if (!c.circleFirst) {
      EXPECT_EQ(lastFrame->getPixel32(12, 8), c.left == 0 ? c.corner : 0xFF3366CCu);
    }
  }
}

TEST_F(GlRendererCalls, NothingVisibleDrawsNothing) {
  auto stage = make<Stage>(16, 16, 0x000000u);
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  auto& g = *canvas->get_graphics();
  auto shader = make<support::QuadShader>();
  shader->prepare(support::bitmapOf(1, 1, {0xFFFF0000}), false, doubles({1}), false);
  g.beginShaderFill(shader);
  g.drawQuads(doubles({}), nullptr, doubles({}));  // no quads
  g.drawQuads(doubles({0, 0, 0, 1}), nullptr, unitQuadsAt({{1, 1}}));  // an empty region
  g.drawQuads(doubles({0, 0, 1, 1}), nullptr, doubles({0, 0, 0, 0, 3, 3}));  // a singular matrix
  g.beginFill(0x00FF00, 0);  // an alpha-0 fill
  g.drawRect(0, 0, 16, 16);
  g.endFill();
  EXPECT_EQ(frame(*stage).draws, 0);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(lastFrame->getPixel32(x, y), 0xFF000000u) << x << ", " << y;
}

TEST_F(GlRendererCalls, ATextureIsUploadedOnceAndAgainOnlyAfterItsPixelsChange) {
  auto stage = make<Stage>(8, 8, 0x000000u);
  auto pixels = support::bitmapOf(2, 1, {0xFFFF0000, 0xFF0000FF});
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  auto shader = make<support::QuadShader>();
  shader->prepare(pixels, false, doubles({1, 1, 1, 1, 1, 1, 1, 1}), false);
  canvas->get_graphics()->beginShaderFill(shader);
  canvas->get_graphics()->drawQuads(doubles({0, 0, 2, 1, 0, 0, 2, 1}), nullptr, unitQuadsAt({{0, 0}, {0, 2}}));
  auto bitmap = make<Bitmap>(pixels);  // the same bitmap as a display object
  bitmap->set_y(4);
  stage->addChild(bitmap);
  EXPECT_EQ(frame(*stage).uploads, 2);  // the atlas page is made, then the bitmap's slot filled
  EXPECT_EQ(frame(*stage).uploads, 0);
  EXPECT_EQ(frame(*stage).uploads, 0);
  pixels->setPixel32(1, 0, 0xFF00FF00);
  EXPECT_EQ(frame(*stage).uploads, 1);
  EXPECT_EQ(lastFrame->getPixel32(1, 0), 0xFF00FF00u);
  EXPECT_EQ(lastFrame->getPixel32(1, 2), 0xFF00FF00u);
  EXPECT_EQ(lastFrame->getPixel32(1, 4), 0xFF00FF00u);
  EXPECT_EQ(frame(*stage).uploads, 0);
  pixels->fillRect(lumo::geom::Rectangle(0, 0, 1, 1), 0xFFFFFFFF);
  EXPECT_EQ(frame(*stage).uploads, 1);
  EXPECT_EQ(lastFrame->getPixel32(0, 4), 0xFFFFFFFFu);
  const uint8_t wider[] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255};
  pixels->_fromRGBA(3, 1, wider);  // a new size: the texture is made again
  EXPECT_EQ(frame(*stage).uploads, 1);
  EXPECT_EQ(lastFrame->getPixel32(2, 4), 0xFFFF0000u);
  EXPECT_EQ(context->renderer().textures().uploadCount(), 4u);
}

// Textures that went, once they add up to enough (an overlay's texts closed), have the heap's free
// pages handed back at the collect that deletes them; atlas slots and smaller losses do not.
TEST_F(GlRendererCalls, TheHeapIsGivenBackOnceEnoughTexturesHaveGone) {
  const auto& store = context->renderer().textures();
  auto stage = make<Stage>(64, 64, 0x000000u);
  auto showAndDrop = [&](int32_t width, int32_t height) {
    auto shown = make<Bitmap>(make<BitmapData>(width, height, false, 0xFF336699u));
    stage->addChild(shown);
    frame(*stage);
    stage->removeChild(shown);
    shown = nullptr;  // its bitmap and texture go
    frame(*stage);    // deleted at the frame's collect
    return store.heapGivenBackCount();
  };
  const uint64_t before = store.heapGivenBackCount();
  const int32_t half = int32_t(backend::gl::TextureStore::kGiveBackAfter / 4 / 2 / 1024);  // rows of 1024
  EXPECT_EQ(showAndDrop(1024, half), before);
  for (int i = 0; i < 40; ++i) showAndDrop(16, 16);  // atlas slots
  EXPECT_EQ(store.heapGivenBackCount(), before);
  EXPECT_EQ(showAndDrop(1024, half), before + 1);
  EXPECT_EQ(showAndDrop(1024, half), before + 1);
  EXPECT_EQ(context->renderer().takeErrors(), "");
}

// A texture made ahead at a bitmap's size is the one that bitmap's first draw takes, which then only
// uploads into it; the ones no bitmap took go when they are dropped.
TEST_F(GlRendererCalls, ATextureMadeAheadIsTakenByTheFirstBitmapOfItsSize) {
  auto& renderer = context->renderer();
  const size_t live = renderer.textures().liveCount();
  renderer.reserveTexture(70, 10);  // wider than the atlas takes
  renderer.reserveTexture(30, 30);
  renderer.reserveTexture(0, 10);  // no such texture
  EXPECT_EQ(counts.texturesMade, 2);
  EXPECT_EQ(renderer.textures().reservedCount(), 2u);
  auto stage = make<Stage>(64, 64, 0x000000u);
  auto pixels = make<BitmapData>(70, 10, false, 0xFF336699u);
  stage->addChild(make<Bitmap>(pixels));
  const CallCounts drawn = frame(*stage);
  EXPECT_EQ(drawn.texturesMade, 0);
  EXPECT_EQ(drawn.uploads, 1);
  EXPECT_EQ(lastFrame->getPixel32(63, 9), 0xFF336699u);
  EXPECT_EQ(lastFrame->getPixel32(0, 10), 0xFF000000u);
  EXPECT_EQ(renderer.textures().reservedCount(), 1u);
  renderer.dropReservedTextures();
  EXPECT_EQ(renderer.textures().reservedCount(), 0u);
  EXPECT_EQ(renderer.textures().liveCount(), live + 1);
  EXPECT_EQ(renderer.takeErrors(), "");
}

// A bitmap whose pixels can be made again gives them up once its texture holds them, uploaded
// ahead or when first drawn; it draws from the texture without them, and a change made later
// (which makes them again, once) is drawn.
TEST_F(GlRendererCalls, PixelsGivenUpToTheTextureDrawAndDrawChangesMadeLater) {
  for (bool ahead : {true, false}) {
    SCOPED_TRACE(ahead ? "uploaded ahead" : "uploaded when drawn");
    auto pixels = make<BitmapData>(70, 10, true, 0x80FF0000u);
    pixels->setPixel32(69, 9, 0x00123456u);  // lost in a premultiplied copy
    int remade = 0;
    std::vector<uint8_t> rgba;
    for (int32_t i = 0; i < 70 * 10; ++i) rgba.insert(rgba.end(), {0xFF, 0x00, 0x00, 0x80});
    std::copy_n(std::vector<uint8_t>{0x12, 0x34, 0x56, 0x00}.begin(), 4, rgba.end() - 4);
    pixels->_setRemake([&] { ++remade; return rgba; });
    if (ahead) context->renderer().uploadTexture(*pixels);
    auto stage = make<Stage>(64, 64, 0x000000u);
    stage->addChild(make<Bitmap>(pixels));
    EXPECT_EQ(frame(*stage).uploads, ahead ? 0 : 1);
    EXPECT_TRUE(pixels->_pixelsGivenUp());
    EXPECT_EQ(lastFrame->getPixel32(5, 5), 0xFF800000u);
    EXPECT_EQ(frame(*stage).uploads, 0);
    EXPECT_EQ(remade, 0);
    pixels->setPixel32(1, 1, 0xFF00FF00u);
    EXPECT_EQ(remade, 1);
    EXPECT_EQ(pixels->getPixel32(69, 9), 0x00123456u);
    EXPECT_EQ(frame(*stage).uploads, 1);
    EXPECT_EQ(lastFrame->getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(lastFrame->getPixel32(5, 5), 0xFF800000u);
    EXPECT_FALSE(pixels->_pixelsGivenUp());  // read once: kept
    EXPECT_EQ(remade, 1);
  }
  EXPECT_EQ(context->renderer().takeErrors(), "");
}

// A large bitmap uploaded between frames draws without another upload and gives its premultiplied
// copy back at once.
TEST_F(GlRendererCalls, ABitmapUploadedAheadDrawsWithoutAnotherUpload) {
  auto pixels = make<BitmapData>(70, 10, true, 0x80FF0000u);
  pixels->premultipliedTexels();
  context->renderer().uploadTexture(*pixels);
  EXPECT_EQ(counts.uploads, 1);
  EXPECT_FALSE(pixels->_holdsPremultipliedCopy());
  auto stage = make<Stage>(64, 64, 0x000000u);
  stage->addChild(make<Bitmap>(pixels));
  EXPECT_EQ(frame(*stage).uploads, 0);
  EXPECT_EQ(lastFrame->getPixel32(0, 0), 0xFF800000u);
  EXPECT_EQ(context->renderer().takeErrors(), "");
}

TEST(GlRendererContexts, ABitmapDrawnByAClosedRendererIsUploadedAgainByTheNextOne) {
  auto pixels = support::bitmapOf(1, 1, {0xFF3366CCu});
  auto stage = make<Stage>(4, 4, 0x000000u);
  auto bitmap = make<Bitmap>(pixels);
  bitmap->set_scaleX(2);
  stage->addChild(bitmap);
  for (int round = 0; round < 2; ++round) {
    auto context = gltest::GlTestContext::open();
    ASSERT_TRUE(context);
    auto frame = context->render(*stage);
    EXPECT_EQ(frame->getPixel32(1, 0), 0xFF3366CCu) << "round " << round;
    EXPECT_EQ(context->renderer().textures().uploadCount(), 1u) << "round " << round;
    EXPECT_EQ(context->renderer().takeErrors(), "");
  }
}

TEST_F(GlRendererCalls, TexturesOfDisposedAndDestroyedBitmapsAreDeleted) {
  auto stage = make<Stage>(8, 8, 0x000000u);
  size_t before = context->renderer().textures().liveCount();
  std::vector<std::shared_ptr<BitmapData>> kept;
  // Many frames, each drawing bitmaps that are then dropped: the live count stays small.
  for (int round = 0; round < 200; ++round) {
    std::vector<std::shared_ptr<Bitmap>> shown;
    for (int i = 0; i < 5; ++i) {
      auto pixels = support::bitmapOf(1, 1, {0xFF000000u | static_cast<uint32_t>(round * 5 + i)});
      shown.push_back(make<Bitmap>(pixels));
      stage->addChild(shown.back());
      if (round == 0 && i < 2) kept.push_back(pixels);
    }
    frame(*stage);
    for (auto& bitmap : shown) stage->removeChild(bitmap);
    ASSERT_LE(context->renderer().textures().liveCount(), before + 2 + 5 + 5) << "round " << round;
  }
  // The two kept bitmaps share one atlas page, which goes when its last slot is given back.
  frame(*stage);
  EXPECT_EQ(context->renderer().textures().liveCount(), before + 1);
  EXPECT_EQ(context->renderer().textures().pageCount(), 1u);
  kept[0]->dispose();
  frame(*stage);
  EXPECT_EQ(context->renderer().textures().liveCount(), before + 1);
  kept.clear();
  frame(*stage);
  EXPECT_EQ(context->renderer().textures().liveCount(), before);
}

// A built-in program is linked when first drawn with and only then: what a frame does not draw
// holds none of the driver's compiled code.
// A 1 × 1 bitmap stretched over a large area (a sub-state's dimming background) is drawn as a solid
// colour, without its texture: it must leave exactly the pixels a 2 × 2 bitmap of the same texels
// stretched over the same area leaves. One stretched over less stays a textured quad.
TEST_F(GlRendererCalls, AStretchedOneTexelBitmapDrawsAsASolidColourAndLeavesTheSamePixels) {
  struct Case {
    const char* name;
    uint32_t argb;
    double alpha;
    bool hasTransform;
    lumo::display::BlendMode blend;
    double side;  // of the stretched quad, in window pixels
    bool solid;
  } cases[] = {
      {"the credits' translucent black", 0xBE000000u, 1, true, lumo::display::BlendMode::NORMAL, 64, true},
      {"a translucent colour at alpha 0.6", 0x80FF8040u, 0.6, true, lumo::display::BlendMode::NORMAL, 64, true},
      {"its texel as it is", 0x80FF8040u, 0.3, false, lumo::display::BlendMode::NORMAL, 64, true},
      {"an opaque colour", 0xFF336699u, 1, true, lumo::display::BlendMode::NORMAL, 64, true},
      {"added", 0x80FF8040u, 1, true, lumo::display::BlendMode::ADD, 64, true},
      {"multiplied", 0xC04080FFu, 1, true, lumo::display::BlendMode::MULTIPLY, 64, true},
      {"screened", 0xC04080FFu, 1, true, lumo::display::BlendMode::SCREEN, 64, true},
      {"transparent", 0x00000000u, 1, true, lumo::display::BlendMode::NORMAL, 64, true},
      {"a small one", 0xBE000000u, 1, true, lumo::display::BlendMode::NORMAL, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drawn from a side × side bitmap of the one texel; the frame and its texture binds after the upload.
    auto drawn = [&](int32_t texels) {
      auto stage = make<Stage>(96, 80, 0x203040u);
      stage->addChild(make<Bitmap>(support::patternBitmap(96, 80)));  // under it, a texture of its own
      auto canvas = make<Sprite>();
      canvas->set_blendMode(c.blend);
      stage->addChild(canvas);
      auto shader = make<support::QuadShader>();
      shader->prepare(support::bitmapOf(texels, texels, std::vector<uint32_t>(size_t(texels * texels), c.argb)), false,
                      doubles(std::vector<double>(4, c.alpha)), false);
      shader->hasTransform->value->set(0, c.hasTransform);
      auto& g = *canvas->get_graphics();
      g.beginShaderFill(shader);
      const double scale = c.side / texels;
      g.drawQuads(doubles({0, 0, double(texels), double(texels)}), nullptr, doubles({scale, 0, 0, scale * 1.25, 7.5, 6}));
      frame(*stage);
      const int binds = frame(*stage).textureBinds;
      return std::make_pair(lastFrame, binds);
    };
    auto [oneTexel, oneTexelBinds] = drawn(1);
    auto [fourTexels, fourTexelBinds] = drawn(2);
    EXPECT_EQ(oneTexelBinds, c.solid ? 1 : 2);
    EXPECT_EQ(fourTexelBinds, c.argb == 0 ? 1 : 2);  // where nothing shows, no quad is drawn
    EXPECT_EQ(support::countDifferences(c.name, *oneTexel, *fourTexels, 0), 0);
  }
}

TEST_F(GlRendererCalls, BuiltInProgramsAreLinkedWhenFirstDrawnWith) {
  auto& renderer = context->renderer();
  auto stage = make<Stage>(16, 16, 0x000000u);
  EXPECT_EQ(frame(*stage).programsMade, 0);
  EXPECT_EQ(renderer.builtInProgramsLinked(), 0);
  stage->addChild(make<Bitmap>(make<BitmapData>(4, 4, false, 0xFF336699u)));
  EXPECT_EQ(frame(*stage).programsMade, 1);
  EXPECT_EQ(lastFrame->getPixel32(1, 1), 0xFF336699u);
  auto fill = make<Sprite>();
  fill->get_graphics()->beginFill(0xFF0000, 0.5);
  fill->get_graphics()->drawRect(8, 8, 4, 4);
  stage->addChild(fill);
  EXPECT_EQ(frame(*stage).programsMade, 1);
  EXPECT_LE(gltest::channelDistance(lastFrame->getPixel32(9, 9), 0xFF800000u), 1);
  EXPECT_EQ(frame(*stage).programsMade, 0);
  EXPECT_EQ(renderer.builtInProgramsLinked(), 2);
}

TEST_F(GlRendererCalls, AShaderTextIsCompiledOncePerContext) {
  auto stages = support::makeRenderScenes();  // several shader objects, all with the same texts
  int made = 0;
  for (auto& scene : stages) made += frame(*scene.stage).programsMade;
  EXPECT_LE(made - context->renderer().builtInProgramsLinked(), 1);
  for (auto& scene : support::makeRenderScenes()) EXPECT_EQ(frame(*scene.stage).programsMade, 0) << scene.name;
}

TEST_F(GlRendererCalls, BatchesThatShareStateDoNotSetItAgain) {
  auto stage = make<Stage>(32, 8, 0x000000u);
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  auto& g = *canvas->get_graphics();
  auto texture = support::patternBitmap(4, 4);
  auto shader = make<support::QuadShader>();
  shader->prepare(texture, false, doubles({1, 1, 1, 1}), false);
  for (int i = 0; i < 10; ++i) {
    g.beginShaderFill(shader);
    g.drawQuads(doubles({0, 0, 2, 2}), nullptr, unitQuadsAt({{3.0 * i, 1}}));
  }
  frame(*stage);  // the first frame makes the program and the texture
  CallCounts second = frame(*stage);
  EXPECT_EQ(second.draws, 1);  // gathered into one draw
  EXPECT_EQ(second.textureBinds, 1);
  EXPECT_EQ(second.programSwitches, 1);
  EXPECT_EQ(second.blendChanges, 1);
  EXPECT_EQ(second.uploads, 0);
}

TEST_F(GlRendererCalls, AShaderThatDoesNotCompileDrawsWithTheQuadShader) {
  class BrokenShader : public support::QuadShader {
  public:
    void init() {
      support::QuadShader::init();
      glFragmentSource = "this is not GLSL";
      lumo::display::GraphicsShader::init();  // takes the texts again
    }
  };
  auto stage = make<Stage>(4, 4, 0x000000u);
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  auto shader = make<BrokenShader>();
  shader->prepare(support::bitmapOf(1, 1, {0xFF20C040}), false, doubles({0.5}), false);
  canvas->get_graphics()->beginShaderFill(shader);
  canvas->get_graphics()->drawQuads(doubles({0, 0, 1, 1}), nullptr, doubles({2, 0, 0, 2, 1, 1}));
  frame(*stage);
  EXPECT_LE(gltest::channelDistance(lastFrame->getPixel32(1, 1), 0xFF106020u), 1);
  EXPECT_EQ(lastFrame->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(frame(*stage).programsMade, 0);  // the failure is remembered
}

// Bitmaps side by side on a page: a smoothed, enlarged one shows none of its neighbour at its
// edges, and a nearest one drawn 1 : 1 shows exactly its own texels.
TEST_F(GlRendererCalls, NeighboursOnAnAtlasPageDoNotBleedIntoEachOther) {
  auto stage = make<Stage>(48, 24, 0x000000u);
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  auto& g = *canvas->get_graphics();
  auto blue = support::bitmapOf(2, 2, {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF});
  auto red = support::bitmapOf(2, 2, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000});
  auto shader = make<support::QuadShader>();
  for (const auto& [bitmap, smooth, x] : {std::tuple{blue, false, 0.0}, std::tuple{red, false, 4.0},
                                          std::tuple{blue, true, 8.0}, std::tuple{red, true, 28.0}}) {
    shader->prepare(bitmap, smooth, doubles({1, 1, 1, 1}), false);
    g.beginShaderFill(shader);
    g.drawQuads(doubles({0, 0, 2, 2}), nullptr, doubles({smooth ? 8.0 : 1.0, 0, 0, smooth ? 8.0 : 1.0, x, 4}));
  }
  frame(*stage);
  frame(*stage);
  EXPECT_EQ(lastFrame->getPixel32(1, 5), 0xFF0000FFu);
  EXPECT_EQ(lastFrame->getPixel32(5, 5), 0xFFFF0000u);
  for (int32_t y = 4; y < 20; ++y) {
    for (int32_t x = 8; x < 24; ++x) ASSERT_EQ(lastFrame->getPixel32(x, y), 0xFF0000FFu) << x << ", " << y;
    for (int32_t x = 28; x < 44; ++x) ASSERT_EQ(lastFrame->getPixel32(x, y), 0xFFFF0000u) << x << ", " << y;
  }
}

} // namespace
