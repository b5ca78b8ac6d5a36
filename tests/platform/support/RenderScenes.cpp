/*
 * Builds five small stages, each paired with the window pixels it must show, and gives the helpers
 * that turn texel lists into bitmaps and frames back into texels. Each scene function makes its
 * own stage, display objects and shaders, then lists probe pixels as x, y and colour;
 * makeRenderScenes gathers the results. The scene functions only record drawing: pixels first
 * appear when a caller renders the stage, as renderWithSoftware does.
 */
#include "platform/support/RenderScenes.h"
#include "platform/support/SurfaceBitmap.h"

#include "backend/software/SoftwareRenderer.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/Sprite.h"
#include "platform/support/QuadShader.h"
#include "runtime/Make.h"

namespace support {

using lumo::display::Bitmap;
using lumo::display::BitmapData;
using lumo::display::Sprite;
using lumo::display::Stage;
using runtime::make;
using Doubles = runtime::Array<double>;

namespace {

std::shared_ptr<Doubles> doubles(std::vector<double> values) { return std::make_shared<Doubles>(std::move(values)); }

// Colour arrays carry four channel values for each of a quad's four corners, so one colour
// repeated 4 times serves one quad, and a second quad's run is appended after it. A count of 0
// gives an empty list.
std::vector<double> repeated(std::vector<double> values, int times) {
  std::vector<double> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), values.begin(), values.end());
  return out;
}

// Two overlapping coloured quads of one white texture; the canvas's own colour transform must
// not reach them.
RenderScene translucentColouredQuads() {
  auto stage = make<Stage>(8, 8, 0x000000u);
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  lumo::geom::ColorTransform noRed(0, 1, 1, 1, 0, 0, 0, 0);
  // This would remove all red, yet quad A is expected to keep red 0xBF: applying the canvas's
  // transform to the shader fill would show up there as 0.
  canvas->get_transform()->set_colorTransform(noRed);
  auto shader = make<QuadShader>();
  std::vector<double> multipliers = repeated({1, 0.5, 0, 1}, 4);
  auto blueOnly = repeated({0, 0, 1, 1}, 4);
  multipliers.insert(multipliers.end(), blueOnly.begin(), blueOnly.end());
  std::vector<double> offsets = repeated({0, 0, 0, 0}, 4);
  auto greenOffset = repeated({0, 100, 0, 0}, 4);
  offsets.insert(offsets.end(), greenOffset.begin(), greenOffset.end());
  shader->prepare(bitmapOf(2, 2, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}), false,
                  doubles({0.75, 0.75, 0.75, 0.75, 0.25, 0.25, 0.25, 0.25}), true, doubles(multipliers),
                  doubles(offsets));
  auto& g = *canvas->get_graphics();
  g.beginShaderFill(shader);
  // Each quad takes six matrix numbers. Both 2 × 2 rectangles are doubled: A covers columns and
  // rows 0…3, B covers 2…5, so they overlap in 2…3.
  g.drawQuads(doubles({0, 0, 2, 2, 0, 0, 2, 2}), nullptr, doubles({2, 0, 0, 2, 0, 0, 2, 0, 0, 2, 2, 2}));
  // A: white × (1, 0.5, 0) × 0.75; B: (0, 100/255, 1) × 0.25, over A or black.
  uint32_t a = 0xFFBF6000, ab = 0xFF8F6140, b = 0xFF001940, black = 0xFF000000;
  // In the overlap B adds (0, 25, 64) and lets 0.75 of A through: red 191 × 0.75 ≈ 143 = 0x8F,
  // green 25 + 96 × 0.75 = 97 = 0x61, blue 64 = 0x40.
  return {"translucent coloured quads", stage,
          {{0, 0, a}, {3, 0, a}, {0, 3, a}, {1, 1, a}, {2, 2, ab}, {3, 3, ab}, {5, 5, b}, {4, 2, b}, {2, 4, b},
           {6, 6, black}, {7, 0, black}, {4, 1, black}}};
}

// One texture of four colours, as a quad turned by 90° and doubled, and as a bitmap scaled 3 × 2.
RenderScene rotatedAndScaledBitmap() {
  auto stage = make<Stage>(16, 6, 0x000000u);
  auto texture = bitmapOf(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  auto shader = make<QuadShader>();
  shader->prepare(texture, false, doubles({1, 1, 1, 1}), false);
  canvas->get_graphics()->beginShaderFill(shader);
  // (u, v) -> (6 − 2v, 1 + 2u): window columns 2…5, rows 1…4.
  canvas->get_graphics()->drawQuads(doubles({0, 0, 2, 2}), nullptr, doubles({0, 2, -2, 0, 6, 1}));
  auto bitmap = make<Bitmap>(texture);
  // Scaled from x = 8, texel column 0 fills window columns 8…10 and column 1 fills 11…13; the
  // texel rows fill rows 0…1 and 2…3. The probes at column 14 and row 4 check that nothing spills
  // past.
  bitmap->set_x(8);
  bitmap->set_scaleX(3);
  bitmap->set_scaleY(2);
  stage->addChild(bitmap);
  uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF, black = 0xFF000000;
  return {"rotated and scaled bitmap", stage,
          {{2, 1, blue}, {3, 2, blue}, {5, 1, red}, {4, 2, red}, {2, 4, white}, {3, 3, white}, {5, 4, green},
           {4, 3, green}, {1, 1, black}, {6, 1, black}, {2, 0, black}, {2, 5, black}, {8, 0, red}, {10, 0, red},
           {11, 0, green}, {13, 1, green}, {8, 2, blue}, {13, 3, white}, {14, 0, black}, {8, 4, black}}};
}

// A sprite at (2, 1) with scroll rectangle (1, 1, 4, 3): its content moves by (−1, −1) and only
// window columns 2…5, rows 1…3 show.
RenderScene scrollRectClip() {
  auto stage = make<Stage>(10, 6, 0x000000u);
  auto clipped = make<Sprite>();
  clipped->set_x(2);
  clipped->set_y(1);
  lumo::geom::Rectangle scroll(1, 1, 4, 3);
  clipped->set_scrollRect(&scroll);
  clipped->get_graphics()->beginFill(0xFF0000);
  // Larger than the scroll rectangle on purpose of the probes: unclipped, it would paint (1, 1)
  // and (2, 0) red.
  clipped->get_graphics()->drawRect(0, 0, 10, 10);
  clipped->get_graphics()->endFill();
  auto dot = bitmapOf(1, 1, {0xFF00FF00});
  // A child's window position is its own plus (2, 1) minus (1, 1). So (1, 1) and (4, 3) land on
  // (2, 1) and (5, 3), opposite corners of the visible part, while (5, 1) lands on (6, 1), one
  // column outside, and must stay hidden.
  for (auto [x, y] : {std::pair{1.0, 1.0}, {5.0, 1.0}, {4.0, 3.0}}) {
    auto child = make<Bitmap>(dot);
    child->set_x(x);
    child->set_y(y);
    clipped->addChild(child);
  }
  stage->addChild(clipped);
  uint32_t red = 0xFFFF0000, green = 0xFF00FF00, black = 0xFF000000;
  return {"scroll rectangle clip", stage,
          {{2, 1, green}, {3, 1, red}, {5, 1, red}, {2, 3, red}, {5, 3, green}, {1, 1, black}, {6, 1, black},
           {2, 0, black}, {2, 4, black}, {0, 0, black}, {9, 5, black}}};
}

// A blue fill, then quads of transparent, half and quarter alpha texels over it.
RenderScene solidFillUnderQuads() {
  auto stage = make<Stage>(6, 6, 0x000000u);
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  auto& g = *canvas->get_graphics();
  g.beginFill(0x0000FF);
  g.drawRect(0, 0, 6, 6);
  g.endFill();
  auto shader = make<QuadShader>();
  shader->prepare(bitmapOf(2, 2, {0x00FF0000, 0x80FF0000, 0xFFFF0000, 0x40FFFFFF}), false, doubles({1, 1, 1, 1}),
                  false);
  g.beginShaderFill(shader);
  g.drawQuads(doubles({0, 0, 2, 2}), nullptr, doubles({2, 0, 0, 2, 1, 1}));
  uint32_t blue = 0xFF0000FF;
  // The zero-alpha texel leaves blue although its colour bits are red. Half red gives red 128 and
  // blue 255 − 128 = 127, hence 0xFF80007F; quarter white adds 64 to each channel over 191 of
  // blue, hence 0xFF4040FF.
  return {"solid fill under quads", stage,
          {{0, 0, blue}, {1, 1, blue}, {2, 2, blue}, {3, 1, 0xFF80007F}, {4, 2, 0xFF80007F}, {1, 3, 0xFFFF0000},
           {4, 4, 0xFF4040FF}, {3, 3, 0xFF4040FF}, {5, 5, blue}, {5, 0, blue}}};
}

// One shader object re-parameterised for batches A, B, A, then changed once more before the frame
// is drawn: each batch shows the state it had when recorded.
RenderScene batchOrderWithOneShader() {
  auto stage = make<Stage>(8, 8, 0x000000u);
  auto canvas = make<Sprite>();
  stage->addChild(canvas);
  auto& g = *canvas->get_graphics();
  auto red = bitmapOf(1, 1, {0xFFFF0000});
  auto green = bitmapOf(1, 1, {0xFF00FF00});
  auto shader = make<QuadShader>();
  shader->prepare(red, false, doubles({1, 1, 1, 1}), false);
  g.beginShaderFill(shader);
  g.drawQuads(doubles({0, 0, 1, 1}), nullptr, doubles({4, 0, 0, 4, 0, 0}));
  // A quarter of green gives 64 = 0x40 over black, and leaves 191 = 0xBF of the red where it
  // overlaps the first quad.
  shader->prepare(green, false, doubles({0.25, 0.25, 0.25, 0.25}), false);
  g.beginShaderFill(shader);
  g.drawQuads(doubles({0, 0, 1, 1}), nullptr, doubles({4, 0, 0, 4, 2, 2}));
  // Short colour arrays: the missing alpha multiplier reads 1 and the missing alpha offset 0.
  shader->prepare(red, false, doubles({1}), true, doubles({0, 0, 1}), doubles({0, 0, 255}));
  // Red times (0, 0, 1) is black, and the offset adds full blue. The quad is opaque, so it hides
  // the green in columns and rows 4…5.
  g.beginShaderFill(shader);
  g.drawQuads(doubles({0, 0, 1, 1}), nullptr, doubles({4, 0, 0, 4, 4, 4}));
  // If the batches read the shader only when drawn, these zero alphas would make all three quads
  // vanish.
  shader->prepare(green, true, doubles({0, 0, 0, 0}), false);
  shader->hasTransform->value->set(0, false);
  uint32_t r = 0xFFFF0000, greenOverRed = 0xFFBF4000, greenOverBlack = 0xFF004000, blue = 0xFF0000FF,
           black = 0xFF000000;
  return {"batches A, B, A of one shader",
          stage,
          {{0, 0, r},
           {1, 1, r},
           {2, 2, greenOverRed},
           {3, 3, greenOverRed},
           {4, 4, blue},
           {7, 7, blue},
           {3, 5, greenOverBlack},
           {5, 2, greenOverBlack},
           {0, 7, black},
           {6, 1, black}}};
}

} // namespace

std::vector<uint32_t> mixedTexels(int32_t width, int32_t height, uint32_t seed, uint32_t opaqueBelow,
                                  uint32_t clearBelow) {
  std::vector<uint32_t> argb;
  for (int32_t i = 0; i < width * height; ++i) {
    // The unsigned product wraps at 32 bits, so a given seed yields the same texels on every
    // platform.
    seed = seed * 1664525u + 1013904223u;
    const uint32_t kind = seed >> 28;
    // The kind is the top four bits, 0…15, which vary better than the low bits of such a
    // generator. With limits 8 and 12, kinds 0…7 are opaque, 8…11 clear and 12…15 translucent. The
    // remainder keeps translucent alpha within 1…254, so it can't turn into either other class.
    const uint32_t alpha = kind < opaqueBelow ? 0xFFu : kind < clearBelow ? 0u : 1 + (seed >> 8 & 0xFF) % 254;
    argb.push_back(alpha << 24 | (seed & 0xFFFFFFu));
  }
  return argb;
}

// Values are taken row by row, and argb must hold at least width × height of them: the index isn't
// checked.
std::shared_ptr<BitmapData> bitmapOf(int32_t width, int32_t height, std::vector<uint32_t> argb) {
  auto bitmap = make<BitmapData>(width, height, true, 0u);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) bitmap->setPixel32(x, y, argb[static_cast<size_t>(y * width + x)]);
  return bitmap;
}

std::vector<uint32_t> pixelsOf(const BitmapData& bitmap) {
  // The range constructor copies the pixels, so the result stays valid after the bitmap is changed
  // or gone.
  const uint32_t* pixels = bitmap._pixels();
  return std::vector<uint32_t>(pixels, pixels + size_t(bitmap.get_width()) * size_t(bitmap.get_height()));
}

std::vector<RenderScene> makeRenderScenes() {
  std::vector<RenderScene> scenes;
  scenes.push_back(translucentColouredQuads());
  scenes.push_back(rotatedAndScaledBitmap());
  scenes.push_back(scrollRectClip());
  scenes.push_back(solidFillUnderQuads());
  scenes.push_back(batchOrderWithOneShader());
  return scenes;
}

std::shared_ptr<BitmapData> renderWithSoftware(Stage& stage) {
  // Declared before the renderer that is built on it, so it also outlives the renderer.
  render::Surface surface;
  backend::software::SoftwareRenderer renderer(surface);
  stage._render(renderer);
  // Takes the overload for surfaces, which undoes the premultiplied alpha; it must come after
  // _render, which fills the surface.
  return support::bitmapOf(surface);
}

} // namespace support
