// Throughput of the software back end: textured quads per second (one texture, and eight
// alternating so that every quad is its own batch) and fill rate against a plain memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "QuadScene.h"
#include "backend/software/SoftwareRenderer.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Graphics.h"
#include "lumo/geom/Rectangle.h"
#include "runtime/Make.h"

using namespace lumo::display;
using namespace render;
using runtime::make;

namespace {

using bench::kHeight;
using bench::kWidth;
using bench::recordQuads;
using bench::spriteTexture;

void renderQuads(benchmark::State& state, size_t textureCount, bool disc = false) {
  std::vector<std::shared_ptr<BitmapData>> textures;
  for (size_t i = 0; i < textureCount; ++i) {
    uint32_t rgb = 0x102030u * static_cast<uint32_t>(i + 1);
    textures.push_back(disc ? bench::discTexture(rgb) : spriteTexture(rgb));
  }
  auto graphics = recordQuads(state.range(0), textures);
  render::Surface surface(kWidth, kHeight);
  backend::software::SoftwareRenderer renderer(surface);
  RenderState base;
  base.clip = renderer.bounds();
  for (auto _ : state) {
    renderer.beginFrame(kWidth, kHeight, 0x000000u);
    graphics->_render(renderer, base);
    benchmark::DoNotOptimize(surface.pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_QuadsOneTexture(benchmark::State& state) { renderQuads(state, 1); }
void BM_QuadsEightTexturesAlternating(benchmark::State& state) { renderQuads(state, 8); }
// Opaque discs with transparent corners (no translucent texel), as the moving-sprites benchmark.
void BM_DiscQuadsOneTexture(benchmark::State& state) { renderQuads(state, 1, true); }
void BM_DiscQuadsEightTexturesAlternating(benchmark::State& state) { renderQuads(state, 8, true); }

// Recording a 10 000-quad drawQuads call: the shader state copied by value.
void BM_RecordQuads(benchmark::State& state) {
  std::vector<std::shared_ptr<BitmapData>> textures{spriteTexture(0xFF0000)};
  for (auto _ : state) benchmark::DoNotOptimize(recordQuads(state.range(0), textures));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A whole-frame bitmap: opaque texels are copied, translucent ones blended.
void fillFrame(benchmark::State& state, uint32_t argb) {
  auto frameBitmap = make<BitmapData>(kWidth, kHeight, true, argb);
  render::Surface surface(kWidth, kHeight);
  backend::software::SoftwareRenderer renderer(surface);
  RenderState base;
  base.clip = renderer.bounds();
  for (auto _ : state) {
    renderer.drawBitmap(base, *frameBitmap, false);
    benchmark::DoNotOptimize(surface.pixels().data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * 4);
}

void BM_FillOpaqueBitmap(benchmark::State& state) { fillFrame(state, 0xFF336699u); }
void BM_FillTranslucentBitmap(benchmark::State& state) { fillFrame(state, 0x80336699u); }

// Blit mode's last step in the default window: a camera's 1920 × 1080 buffer, written since its
// premultiplied copy was made, drawn at half its size into a 960 × 540 frame. Between frames a
// patch of the buffer is written and 32 MB elsewhere are read, which leaves little of the buffer
// in the cache, as a frame's other work does.
void BM_HalfScaleCameraBuffer(benchmark::State& state) {
  auto buffer = make<BitmapData>(2 * kWidth, 2 * kHeight, true, 0xFF87CEEBu);
  buffer->premultipliedTexels();
  std::vector<uint64_t> elsewhere(size_t(4) << 20, 1);
  render::Surface surface(kWidth, kHeight);
  backend::software::SoftwareRenderer renderer(surface);
  RenderState base;
  base.clip = renderer.bounds();
  base.world = {0.5, 0, 0, 0.5, 0, 0};
  uint64_t sum = 0, frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    buffer->fillRect(lumo::geom::Rectangle(double(frame++ % 1700), 500, 200, 300), 0xFF204080u);
    for (size_t i = 0; i < elsewhere.size(); i += 8) sum += elsewhere[i];
    state.ResumeTiming();
    renderer.beginFrame(kWidth, kHeight, 0x000000u);
    renderer.drawBitmap(base, *buffer, false);
    renderer.endFrame();
    benchmark::DoNotOptimize(surface.pixels().data());
  }
  benchmark::DoNotOptimize(sum);
  state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * 4);
}

void BM_FillSolidRect(benchmark::State& state) {
  auto graphics = make<Graphics>();
  graphics->beginFill(0x336699, state.range(0) / 100.0);
  graphics->drawRect(0, 0, kWidth, kHeight);
  graphics->endFill();
  render::Surface surface(kWidth, kHeight);
  backend::software::SoftwareRenderer renderer(surface);
  RenderState base;
  base.clip = renderer.bounds();
  for (auto _ : state) {
    graphics->_render(renderer, base);
    benchmark::DoNotOptimize(surface.pixels().data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * 4);
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0x336699FFu), to(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * 4);
}

BENCHMARK(BM_QuadsOneTexture)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsEightTexturesAlternating)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiscQuadsOneTexture)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiscQuadsEightTexturesAlternating)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordQuads)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillOpaqueBitmap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillTranslucentBitmap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HalfScaleCameraBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillSolidRect)->Arg(100)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
