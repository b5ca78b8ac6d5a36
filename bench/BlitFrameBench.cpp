// Blit mode's frames of the play scene, without the game: a camera's 1920 × 1080 buffer filled
// with its background each frame, a large animated sprite (the size of Ozmi's frames, 208 × 512,
// mostly transparent, on a sheet of 8 × 3 frames) painted anew out of its sheet every third frame
// and blended into the buffer, a block moving across it. Only the engine's part is timed; between
// frames the whole buffer is read, as the window's back end reads it, which leaves little of it
// in the cache.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "lumo/display/BitmapData.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "runtime/Make.h"

namespace {

using lumo::display::BitmapData;
using lumo::geom::Point;
using lumo::geom::Rectangle;
using runtime::make;
using Bitmap = std::shared_ptr<BitmapData>;

constexpr int32_t kFrameWidth = 208, kFrameHeight = 512, kColumns = 8, kRows = 3;

// Each frame an opaque figure a third of its box, a translucent pixel at the edge of each row.
Bitmap figureSheet() {
  auto sheet = make<BitmapData>(kFrameWidth * kColumns, kFrameHeight * kRows, true, 0u);
  uint32_t* pixels = sheet->_pixelsForWrite();
  for (int32_t frame = 0; frame < kColumns * kRows; ++frame) {
    const int32_t left = frame % kColumns * kFrameWidth, top = frame / kColumns * kFrameHeight;
    for (int32_t y = 40; y < kFrameHeight - 10; ++y) {
      const int32_t sway = (y + 9 * frame) % 40 - 20;
      const int32_t x0 = left + 70 + sway, x1 = x0 + 70 + y % 7;
      uint32_t* row = pixels + static_cast<size_t>(top + y) * static_cast<size_t>(sheet->get_width());
      for (int32_t x = x0; x < x1; ++x) row[x] = 0xFF000000u | uint32_t(x * 2654435761u >> 8 & 0xFFFFFF);
      row[x0 - 1] = row[x1] = 0x80402010u;
    }
  }
  return sheet;
}

void BM_PlaySceneFrames(benchmark::State& state) {
  const Bitmap sheet = figureSheet();
  const Bitmap block = make<BitmapData>(100, 100, true, 0xFF806040u);
  const Bitmap camera = make<BitmapData>(1920, 1080, true, 0u);
  Bitmap framePixels = make<BitmapData>(kFrameWidth, kFrameHeight, true, 0u);
  const Rectangle whole(0, 0, 1920, 1080), frameBox(0, 0, kFrameWidth, kFrameHeight), blockBox(0, 0, 100, 100);
  int64_t frame = 0;
  uint64_t seen = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    camera->fillRect(whole, 0xFF87CEEBu);
    if (frame % 3 == 0) {
      const int64_t shown = frame / 3 % 9;
      framePixels->fillRect(frameBox, 0);
      const Rectangle region(double(shown % kColumns * kFrameWidth), double(shown / kColumns * kFrameHeight),
                             kFrameWidth, kFrameHeight);
      framePixels->copyPixels(sheet, region, Point(0, 0));
    }
    camera->copyPixels(framePixels, frameBox, Point(818, 29), nullptr, nullptr, true);
    camera->copyPixels(block, blockBox, Point(double(1900 - frame * 17 % 2000), 440), nullptr, nullptr, true);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    // The back end: every other row and every fourth pixel of it, scaled to half the size.
    const uint32_t* pixels = camera->_pixels();
    for (size_t y = 0; y < 1080; y += 2)
      for (size_t x = 0; x < 1920; x += 4) seen += pixels[y * 1920 + x];
    ++frame;
  }
  benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_PlaySceneFrames)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
