// The draws since a whole fill, for the same fill again: the last frame's draws fall into
// clusters of overlapping ones, a cluster whose draws come again in order is made again whole,
// and the rest are closed as writes reach them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <utility>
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

TEST(DrawLog, AChangedDrawInsideAClusterJoinsItAndDiffersOnlyWhereItAndWhatItStandsForLie) {
  const auto overlay = std::make_shared<int>(0), icon = std::make_shared<int>(0), other = std::make_shared<int>(0);
  const DrawLog::Key back = keyOf(overlay, 0), first = keyOf(icon, 1), second = keyOf(icon, 2);
  const DrawLog::Key faded = keyOf(icon, 1.5), text = keyOf(other, 3);
  const PixelSpan whole{0, 0, 100, 100}, firstAt{10, 10, 20, 20}, secondAt{30, 10, 40, 20}, textAt{50, 50, 60, 60};
  auto lastFrame = [&] {
    DrawLog log;
    log.add(whole, &back);  // across everything: one cluster
    log.add(firstAt, &first);
    log.add(secondAt, &second);
    log.add(textAt, &text);
    log.startFrame();
    return log;
  };
  // The pixels painted again, however the spans that give them overlap or repeat.
  auto pixelsOf = [](const std::vector<PixelSpan>& spans) {
    std::set<std::pair<int32_t, int32_t>> pixels;
    for (const PixelSpan& span : spans)
      for (int32_t y = span.y0; y < span.y1; ++y)
        for (int32_t x = span.x0; x < span.x1; ++x) pixels.insert({x, y});
    return pixels;
  };
  auto differsOn = [&pixelsOf](const DrawLog& log, const std::vector<PixelSpan>& where) {
    std::vector<PixelSpan> spans;
    log.forEachDiffering(0, [&spans](const PixelSpan& span) { spans.push_back(span); });
    return pixelsOf(spans) == pixelsOf(where);
  };
  {
    SCOPED_TRACE("faded in place: it stands for the next draw from its source");
    DrawLog log = lastFrame();
    ASSERT_TRUE(log.takeSame(back).has_value());
    ASSERT_TRUE(log.takeChanged(faded, firstAt).has_value());
    ASSERT_TRUE(log.takeSame(second).has_value());
    const std::optional<DrawLog::Match> end = log.takeSame(text);
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->completes);  // open until painted again where it differs
    EXPECT_TRUE(log.isOpen(0));
    EXPECT_TRUE(differsOn(log, {firstAt}));
    EXPECT_TRUE(log.repaintsPart(0));
    log.check();
  }
  {
    SCOPED_TRACE("moved in place: where it was and where it is now");
    DrawLog log = lastFrame();
    const PixelSpan movedAt{14, 12, 24, 22};
    ASSERT_TRUE(log.takeSame(back).has_value());
    ASSERT_TRUE(log.takeChanged(faded, movedAt).has_value());
    ASSERT_TRUE(log.takeSame(second).has_value());
    ASSERT_TRUE(log.takeSame(text).has_value());
    EXPECT_TRUE(differsOn(log, {firstAt, movedAt}));
    log.check();
  }
  {
    SCOPED_TRACE("one left out: the next draw, met further on, skips it");
    DrawLog log = lastFrame();
    ASSERT_TRUE(log.takeSame(back).has_value());
    ASSERT_TRUE(log.takeSame(first).has_value());
    ASSERT_FALSE(log.takeSame(text).has_value());
    ASSERT_TRUE(log.takeChanged(text, textAt).has_value());
    EXPECT_TRUE(differsOn(log, {secondAt}));
    log.check();
  }
  {
    SCOPED_TRACE("from another source: a draw added; not yet made again, the rest differs too");
    DrawLog log = lastFrame();
    ASSERT_TRUE(log.takeSame(back).has_value());
    const PixelSpan added{70, 70, 80, 80};
    ASSERT_TRUE(log.takeChanged(keyOf(other, 9), added).has_value());
    EXPECT_TRUE(differsOn(log, {added, firstAt, secondAt, textAt}));
    log.check();
  }
  {
    SCOPED_TRACE("not inside one of the cluster's draws whole");
    DrawLog log = lastFrame();
    EXPECT_FALSE(log.takeChanged(faded, {90, 90, 110, 110}).has_value());
    EXPECT_FALSE(log.takeChanged(faded, {10, 10, 10, 20}).has_value());  // empty
  }
}

} // namespace
