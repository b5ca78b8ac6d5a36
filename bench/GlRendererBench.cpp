// Throughput of the OpenGL back end on the same scenes as the software benchmark: textured quads
// per second for one texture (one batch) and eight alternating (one batch per quad). Each frame
// ends with glFinish, so the driver's work is counted; run under a display (xvfb-run with Mesa's
// llvmpipe here, where "GPU" work runs on the CPU's other cores).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "QuadScene.h"
#include "backend/gl/GlRenderer.h"
#include "backend/sdl/SdlSystem.h"
#include "backend/sdl/SdlWindow.h"
#include "kiln/system/desktop/VideoHold.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Graphics.h"
#include "runtime/FreedHeap.h"
#include "runtime/Make.h"

using namespace lumo::display;
using namespace render;
using runtime::make;

namespace {

using bench::kHeight;
using bench::kWidth;
using bench::recordQuads;
using bench::spriteTexture;

struct GlWindow {
  std::unique_ptr<backend::sdl::NativeWindow> window;
  std::unique_ptr<backend::gl::GlRenderer> renderer;
};

GlWindow& glWindow() {
  static GlWindow made = [] {
    GlWindow w;
    std::string reason;
    backend::sdl::WindowRequest request;
    request.title = "gl bench";
    request.width = kWidth;
    request.height = kHeight;
    request.hidden = true;
    request.resizable = false;
    if (kiln::system::desktop::holdVideo(&reason)) w.window = backend::sdl::NativeWindow::create(request, &reason);
    if (w.window && w.window->isOpenGL()) {
      w.window->makeCurrent();
      w.renderer = backend::gl::GlRenderer::create(&reason);
    }
    if (!w.renderer) std::fprintf(stderr, "gl bench: no OpenGL renderer (%s)\n", reason.c_str());
    return w;
  }();
  return made;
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
  graphics->_render(renderer, base);
  renderer.functions().Finish();
  for (auto _ : state) {
    renderer.beginFrame(kWidth, kHeight, 0x000000u);
    graphics->_render(renderer, base);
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
    graphics->_render(renderer, base);
    renderer.functions().Finish();
  }
  state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_GlQuadsOneTexture)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlQuadsEightTexturesAlternating)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlReuploadEveryFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

// As the game and the sprite bench do: with the heap keeping freed memory, llvmpipe's per-draw
// state is not faulted in anew for every draw call.
int main(int argc, char** argv) {
  runtime::keepFreedHeap();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
