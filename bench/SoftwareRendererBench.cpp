// Throughput of the software back end: textured quads per second (one texture, and eight
// alternating so that every quad is its own batch) and fill rate against a plain memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "backend/software/SoftwareRenderer.h"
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

// A 32 × 32 sprite: opaque body, half-transparent rim, transparent corners.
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

// Quad positions spread over the frame by a fixed linear congruential sequence.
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

// Records count quads; textures.size() > 1 alternates them, one batch per quad.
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
  std::vector<std::shared_ptr<BitmapData>> textures;
  for (size_t i = 0; i < textureCount; ++i) textures.push_back(spriteTexture(0x102030u * static_cast<uint32_t>(i + 1)));
  auto graphics = recordQuads(state.range(0), textures);
  backend::software::SoftwareSurface surface(kWidth, kHeight);
  backend::software::SoftwareRenderer renderer(surface);
  RenderState base;
  base.clip = renderer.bounds();
  for (auto _ : state) {
    renderer.beginFrame(kWidth, kHeight, 0x000000u);
    graphics->__render(renderer, base);
    benchmark::DoNotOptimize(surface.pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_QuadsOneTexture(benchmark::State& state) { renderQuads(state, 1); }
void BM_QuadsEightTexturesAlternating(benchmark::State& state) { renderQuads(state, 8); }

// Recording a 10 000-quad drawQuads call: the shader state copied by value.
void BM_RecordQuads(benchmark::State& state) {
  std::vector<std::shared_ptr<BitmapData>> textures{spriteTexture(0xFF0000)};
  for (auto _ : state) benchmark::DoNotOptimize(recordQuads(state.range(0), textures));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A whole-frame bitmap: opaque texels are copied, translucent ones blended.
void fillFrame(benchmark::State& state, uint32_t argb) {
  auto frameBitmap = make<BitmapData>(kWidth, kHeight, true, argb);
  backend::software::SoftwareSurface surface(kWidth, kHeight);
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

void BM_FillSolidRect(benchmark::State& state) {
  auto graphics = make<Graphics>();
  graphics->beginFill(0x336699, state.range(0) / 100.0);
  graphics->drawRect(0, 0, kWidth, kHeight);
  graphics->endFill();
  backend::software::SoftwareSurface surface(kWidth, kHeight);
  backend::software::SoftwareRenderer renderer(surface);
  RenderState base;
  base.clip = renderer.bounds();
  for (auto _ : state) {
    graphics->__render(renderer, base);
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
BENCHMARK(BM_RecordQuads)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillOpaqueBitmap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillTranslucentBitmap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillSolidRect)->Arg(100)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
