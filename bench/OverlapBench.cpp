// The overlap test: one object against N blocks and N objects against each
// other, through the quad tree (CvxG::overlap) and by testing every pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxObject.h"
#include "corvexa/group/CvxTypedGroup.h"
#include "corvexa/math/CvxRect.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::CvxObject;
using Object = std::shared_ptr<CvxObject>;

// Blocks of 20 x 20 spread over the default world of a 1920 x 1080 game,
// each moved a little in its last step, as falling blocks are.
struct Scene {
  std::shared_ptr<corvexa::group::CvxGroup> group = runtime::make<corvexa::group::CvxGroup>();
  // The same objects as the group's members: the brute-force runs walk this vector, the quad-tree
  // runs pass the group.
  std::vector<Object> blocks;
  Object hitbox;

  explicit Scene(int64_t count) {
    CvxG::initStatics();
    *CvxG::worldBounds = *runtime::make<corvexa::math::CvxRect>();
    // The world spans -10 to 1930 across and -10 to 1090 down. Blocks start below 1900 and 1060
    // and are 20 wide and high, and their last position is at most 8 above 0, so every block's
    // swept box lies inside.
    CvxG::worldBounds->x = -10;
    CvxG::worldBounds->y = -10;
    CvxG::worldBounds->width = 1940;
    CvxG::worldBounds->height = 1100;
    CvxG::worldDivisions = 6;
    // The fixed seed gives the same layout for the same count, so both methods are timed on equal
    // scenes.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, 1900), y(0, 1060);
    for (int64_t i = 0; i < count; i++) {
      Object block = runtime::make<CvxObject>(x(random), y(random), 20, 20);
      // A last position 8 higher makes each block's swept box 20 x 28.
      block->last->set(block->get_x(), block->get_y() - 8);
      blocks.push_back(block);
      group->members->push(block);  // add() searches the members: quadratic for a big scene
      // Pushing straight into the members bypasses the group's own bookkeeping, so the length is
      // raised by hand to match.
      group->length++;
    }
    hitbox = runtime::make<CvxObject>(900, 800, 60, 180);
  }
  ~Scene() {
    group->destroy();
    // The hitbox is never added to the group, so it is destroyed on its own.
    hitbox->destroy();
  }
};

// Compares the boxes that enclose each object's last and current positions. A block 20 high that
// went from y = 92 to 100 gets ay = 92 and ah = 8 + 20 = 28, so it covers 92 to 120. The
// comparisons are strict: boxes that only share an edge do not overlap.
bool sweptOverlap(CvxObject& a, CvxObject& b) {
  double ax = std::min(a.get_x(), a.last->x), ay = std::min(a.get_y(), a.last->y);
  double aw = std::fabs(a.get_x() - a.last->x) + a.get_width(), ah = std::fabs(a.get_y() - a.last->y) + a.get_height();
  double bx = std::min(b.get_x(), b.last->x), by = std::min(b.get_y(), b.last->y);
  double bw = std::fabs(b.get_x() - b.last->x) + b.get_width(), bh = std::fabs(b.get_y() - b.last->y) + b.get_height();
  return ax + aw > bx && bx + bw > ax && ay + ah > by && by + bh > ay;
}

void OneAgainstN_QuadTree(benchmark::State& state) {
  Scene scene(state.range(0));
  int64_t pairs = 0;
  auto count = [&pairs](const Object&, const Object&) { pairs++; };
  for (auto _ : state) benchmark::DoNotOptimize(CvxG::overlap(scene.hitbox, scene.group, count));
  // The callback adds up over all iterations; dividing gives the pairs of one pass, a figure to
  // set beside the brute-force count.
  state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
}

void OneAgainstN_BruteForce(benchmark::State& state) {
  Scene scene(state.range(0));
  int64_t pairs = 0;
  for (auto _ : state)
    for (const Object& block : scene.blocks)
      if (sweptOverlap(*scene.hitbox, *block)) pairs++;
  state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
}

void NAgainstN_QuadTree(benchmark::State& state) {
  Scene scene(state.range(0));
  int64_t pairs = 0;
  auto count = [&pairs](const Object&, const Object&) { pairs++; };
  // The null second argument has the group tested against itself.
  for (auto _ : state) benchmark::DoNotOptimize(CvxG::overlap(scene.group, nullptr, count));
  state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
}

// The inner loop starts at i + 1, so each pair is tested once and no block meets itself: 4 blocks
// make 6 tests.
void NAgainstN_BruteForce(benchmark::State& state) {
  Scene scene(state.range(0));
  int64_t pairs = 0;
  const std::vector<Object>& blocks = scene.blocks;
  for (auto _ : state)
    for (size_t i = 0; i < blocks.size(); i++)
      for (size_t j = i + 1; j < blocks.size(); j++)
        if (sweptOverlap(*blocks[i], *blocks[j])) pairs++;
  state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
}

} // namespace

// Every pair of 100 000 would take over a minute an iteration.
BENCHMARK(OneAgainstN_QuadTree)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneAgainstN_BruteForce)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(NAgainstN_QuadTree)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond);
// At 10 000 blocks one iteration already makes 49 995 000 tests, so the range ends a step earlier
// than the others.
BENCHMARK(NAgainstN_BruteForce)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
