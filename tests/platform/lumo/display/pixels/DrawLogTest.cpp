// The draws since a whole fill, for the same fill again: the last frame's draws fall into
// clusters of overlapping ones, a cluster whose draws come again in order is made again whole,
// and the rest are closed as writes reach them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "lumo/display/pixels/DrawLog.h"

namespace {

using lumo::display::pixels::DrawLog;
using lumo::display::pixels::PixelSpan;

DrawLog::Key keyOf(const std::shared_ptr<int>& source, double x) {
  DrawLog::Key key;
  key.source = source;
  key.how = {1.0, x};
  return key;
}

TEST(DrawLog, DrawsMadeAgainInOrderCompleteTheirClusterAndOthersAreClosed) {
  const auto source = std::make_shared<int>(0);
  const DrawLog::Key a = keyOf(source, 1), b = keyOf(source, 2), c = keyOf(source, 3);
  const PixelSpan spanA{0, 0, 10, 10}, spanB{5, 5, 15, 15}, spanC{40, 40, 50, 50};
  DrawLog log;
  log.add(spanA, &a);
  log.add(spanB, &b);  // overlaps A: one cluster
  log.add(spanC, &c);
  log.startFrame();  // the same fill again: these are the last frame's
  log.check();
  EXPECT_TRUE(log.isOpen(0));
  EXPECT_FALSE(log.isOpen(1));  // not a cluster's first draw
  EXPECT_TRUE(log.isOpen(2));
  // Out of order: B is not its cluster's next draw.
  EXPECT_FALSE(log.takeSame(b).has_value());
  const std::optional<DrawLog::Match> first = log.takeSame(a);
  ASSERT_TRUE(first.has_value());
  EXPECT_FALSE(first->completes);
  const std::optional<DrawLog::Match> second = log.takeSame(b);
  ASSERT_TRUE(second.has_value());
  EXPECT_TRUE(second->completes);
  EXPECT_EQ(second->cluster, 0);
  EXPECT_FALSE(log.isOpen(0));
  // A write beside C closes it, to be refilled; one far from it does not.
  std::vector<int32_t> closed;
  const PixelSpan far{100, 100, 101, 101}, near{45, 49, 46, 60};
  log.closeOverlapping(&far, [&](int32_t cluster) { closed.push_back(cluster); });
  EXPECT_TRUE(closed.empty());
  log.closeOverlapping(&near, [&](int32_t cluster) { closed.push_back(cluster); });
  EXPECT_EQ(closed, std::vector<int32_t>{2});
  EXPECT_FALSE(log.hasOpen());
  log.check();
}

TEST(DrawLog, PastItsLengthTheLogFollowsNothing) {
  DrawLog log;
  for (int32_t i = 0; i < DrawLog::kMaxDraws; ++i) log.add({i, 0, i + 1, 1}, nullptr);
  EXPECT_TRUE(log.complete());
  log.add({0, 1, 1, 2}, nullptr);
  EXPECT_FALSE(log.complete());
  log.reset();  // the next whole fill follows again
  EXPECT_TRUE(log.complete());
  EXPECT_FALSE(log.hasOpen());
  log.check();
}

} // namespace
