// Throughput of the OpenGL back end on the same scenes as the software benchmark: textured quads
// per second for one texture (one batch) and eight alternating (one batch per quad). Each frame
// ends with glFinish, so the driver's work is counted; run under a display (xvfb-run with Mesa's
// llvmpipe here, where "GPU" work runs on the CPU's other cores).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "backend/gl/GlRenderer.h"
#include "backend/sdl/SdlSystem.h"
#include "backend/sdl/SdlWindow.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Graphics.h"
#include "lumo/display/GraphicsShader.h"
#include "runtime/Make.h"

using namespace lumo::display;
using runtime::make;
using Doubles = runtime::Array<double>;

namespace {

constexpr int32_t kWidth = 960;
constexpr int32_t kHeight = 540;
constexpr int32_t kSprite = 32;

struct GlWindow {
  std::unique_ptr<backend::sdl::NativeWindow> window;
  std::unique_ptr<backend::gl::GlRenderer> renderer;
};

GlWindow& glWindow() {
  static GlWindow made = [] {
    GlWindow w;
    std::string reason;
    backend::sdl::WindowSpec spec;
    spec.title = "gl bench";
    spec.width = kWidth;
    spec.height = kHeight;
    spec.hidden = true;
    spec.resizable = false;
    if (backend::sdl::acquireVideo(&reason)) w.window = backend::sdl::NativeWindow::create(spec, &reason);
    if (w.window && w.window->isOpenGL()) {
      w.window->makeCurrent();
      w.renderer = backend::gl::GlRenderer::create(&reason);
    }
    if (!w.renderer) std::fprintf(stderr, "gl bench: no OpenGL renderer (%s)\n", reason.c_str());
    return w;
  }();
  return made;
}

// The software benchmark's sprite: opaque body, half-transparent rim, transparent corners.
std::shared_ptr<BitmapData> spriteTexture(uint32_t rgb) {
  auto bitmap = make<BitmapData>(kSprite, kSprite, true, 0u);
  for (int32_t y = 0; y < kSprite; ++y)
    for (int32_t x = 0; x < kSprite; ++x) {
      int32_t dx = 2 * x - kSprite + 1, dy = 2 * y - kSprite + 1;
      int32_t d = dx * dx + dy * dy;
      uint32_t alpha = d < 24 * 24 ? 0xFF : d < 31 * 31 ? 0x80 : 0;
      bitmap->setPixel32(x, y, alpha << 24 | rgb);
    }
  return bitmap;
}

struct Shader : GraphicsShader {
  std::shared_ptr<ShaderParameter<double>> alpha = make<ShaderParameter<double>>("alpha");
  std::shared_ptr<ShaderParameter<bool>> hasTransform = make<ShaderParameter<bool>>("hasTransform");
  void init() {
    GraphicsShader::init();
    __declareParameter(alpha);
    __declareParameter(hasTransform);
    hasTransform->value = std::make_shared<runtime::Array<bool>>(runtime::Array<bool>{true});
  }
};

std::vector<double> positions(int64_t count) {
  std::vector<double> xy;
  uint32_t state = 12345;
  for (int64_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    xy.push_back(state % (kWidth - kSprite));
    state = state * 1664525u + 1013904223u;
    xy.push_back(state % (kHeight - kSprite));
  }
  return xy;
}

std::shared_ptr<Graphics> recordQuads(int64_t count, const std::vector<std::shared_ptr<BitmapData>>& textures) {
  auto graphics = make<Graphics>();
  auto shader = make<Shader>();
  std::vector<double> xy = positions(count);
  if (textures.size() == 1) {
    auto rects = std::make_shared<Doubles>(), transforms = std::make_shared<Doubles>();
    auto alphas = std::make_shared<Doubles>();
    for (int64_t i = 0; i < count; ++i) {
      rects->vector().insert(rects->vector().end(), {0, 0, kSprite, kSprite});
      transforms->vector().insert(transforms->vector().end(), {1, 0, 0, 1, xy[2 * i], xy[2 * i + 1]});
      alphas->vector().insert(alphas->vector().end(), {1, 1, 1, 1});
    }
    shader->bitmap->input = textures[0];
    shader->alpha->value = alphas;
    graphics->beginShaderFill(shader);
    graphics->drawQuads(rects, nullptr, transforms);
    return graphics;
  }
  auto rect = std::make_shared<Doubles>(Doubles{0, 0, kSprite, kSprite});
  shader->alpha->value = std::make_shared<Doubles>(Doubles{1, 1, 1, 1});
  for (int64_t i = 0; i < count; ++i) {
    shader->bitmap->input = textures[static_cast<size_t>(i) % textures.size()];
    graphics->beginShaderFill(shader);
    graphics->drawQuads(rect, nullptr, std::make_shared<Doubles>(Doubles{1, 0, 0, 1, xy[2 * i], xy[2 * i + 1]}));
  }
  return graphics;
}

void renderQuads(benchmark::State& state, size_t textureCount) {
  GlWindow& gl = glWindow();
  if (!gl.renderer) {
    state.SkipWithError("no OpenGL renderer");
    return;
  }
  std::vector<std::shared_ptr<BitmapData>> textures;
  for (size_t i = 0; i < textureCount; ++i) textures.push_back(spriteTexture(0x102030u * static_cast<uint32_t>(i + 1)));
  auto graphics = recordQuads(state.range(0), textures);
  backend::gl::GlRenderer& renderer = *gl.renderer;
  RenderState base;
  renderer.beginFrame(kWidth, kHeight, 0x000000u);  // textures uploaded before timing
  base.clip = renderer.bounds();
  graphics->__render(renderer, base);
  renderer.functions().Finish();
  for (auto _ : state) {
    renderer.beginFrame(kWidth, kHeight, 0x000000u);
    graphics->__render(renderer, base);
    renderer.endFrame();
    renderer.functions().Finish();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  if (!renderer.takeErrors().empty()) state.SkipWithError("GL errors");
}

void BM_GlQuadsOneTexture(benchmark::State& state) { renderQuads(state, 1); }
void BM_GlQuadsEightTexturesAlternating(benchmark::State& state) { renderQuads(state, 8); }

// A texture re-uploaded every frame: a 256 × 256 bitmap with one pixel changed, drawn once.
void BM_GlReuploadEveryFrame(benchmark::State& state) {
  GlWindow& gl = glWindow();
  if (!gl.renderer) {
    state.SkipWithError("no OpenGL renderer");
    return;
  }
  auto texture = make<BitmapData>(256, 256, true, 0xFF336699u);
  auto graphics = recordQuads(1, {texture});
  backend::gl::GlRenderer& renderer = *gl.renderer;
  RenderState base;
  uint32_t colour = 0;
  for (auto _ : state) {
    texture->setPixel32(0, 0, 0xFF000000u | ++colour);
    renderer.beginFrame(kWidth, kHeight, 0x000000u);
    base.clip = renderer.bounds();
    graphics->__render(renderer, base);
    renderer.functions().Finish();
  }
  state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_GlQuadsOneTexture)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlQuadsEightTexturesAlternating)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlReuploadEveryFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
