// Text sprites: rebuilding a 100-character text at size 54 in the pixel font, plainly and with an
// outline border, and one frame of a ticker line typing at 20 characters a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "corvexa/CvxG.h"
#include "corvexa/addons/text/CvxTypeText.h"
#include "corvexa/text/CvxText.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::text::CvxText;
using corvexa::text::CvxTextBorderStyle;

void startEngine() {
  static const bool started = [] {
    resources::registerEmbeddedResources();
    CvxG::initStatics();
    CvxG::renderTile = true;
    return true;
  }();
  (void)started;
}

// Two texts of the same length, so every rebuild keeps the graphic and only redraws it.
const std::string kTexts[2] = {
    std::string(50, 'A') + std::string(50, 'b'),
    std::string(50, 'b') + std::string(50, 'A'),
};

void rebuild(benchmark::State& state, bool outline) {
  startEngine();
  auto text = runtime::make<CvxText>(0, 0, 1800, kTexts[0], 54);
  if (outline) {
    text->setFormat(std::nullopt, 54, 0xFFFFFFFFu, std::nullopt, CvxTextBorderStyle::OUTLINE, 0xFF000000u);
    text->set_borderSize(2);
  }
  int64_t i = 0;
  for (auto _ : state) {
    text->set_text(kTexts[++i % 2]);
    benchmark::DoNotOptimize(text->get_height());  // measuring rebuilds it
  }
  text->destroy();
}

void BM_RebuildPlain(benchmark::State& state) { rebuild(state, false); }
void BM_RebuildOutline(benchmark::State& state) { rebuild(state, true); }

// One 60 Hz frame of the ticker: its update, then the rebuild a draw would do when it typed.
void BM_TickerFrame(benchmark::State& state) {
  startEngine();
  const std::string line = "The ground is shaking: blocks fall faster and faster, so keep running and jump!";
  auto ticker = runtime::make<corvexa::addons::text::CvxTypeText>(0, 0, 1800, line, 32);
  ticker->start(0.05);
  for (auto _ : state) {
    ticker->update(1.0 / 60);
    benchmark::DoNotOptimize(ticker->get_height());
    if (!ticker->_typing) {
      ticker->resetText(line);
      ticker->start(0.05);
    }
  }
  ticker->destroy();
}

} // namespace

BENCHMARK(BM_RebuildPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildOutline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
