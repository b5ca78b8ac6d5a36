// CPU of one timer manager step at 60 steps a second, for loop times that a step counts one by
// one (7e-05 s: 238 loops) and for one so short that the step reaches the one-by-one bound and
// counts the rest by division (1e-10 s: 167 million loops a step).
#include <benchmark/benchmark.h>

#include <memory>

#include "corvexa/CvxG.h"
#include "corvexa/util/CvxTimer.h"
#include "corvexa/util/CvxTimerManager.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::util::CvxTimer;
using corvexa::util::CvxTimerManager;

void BM_TimerStep(benchmark::State& state, double loopTime) {
  CvxG::initStatics();
  auto manager = runtime::make<CvxTimerManager>();
  runtime::make<CvxTimer>(manager)->start(loopTime, nullptr, 0);
  for (auto _ : state) manager->update(1.0 / 60);
  manager->destroy();
}
BENCHMARK_CAPTURE(BM_TimerStep, one_tenth_of_a_second, 0.1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TimerStep, seventy_microseconds, 7e-05)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TimerStep, at_the_bound, 1e-10)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
