/*
 * Matches this frame's draws against the last frame's, so that repeated ones need no painting.
 * add() gathers the draws since a fill; startFrame() turns them into last_, linked into clusters
 * that each start open at their first draw. takeSame() then moves a cluster's expect past a
 * repeated draw, while takeChanged() notes in differ_ where the frames part. A cluster's state
 * lies on its first draw, and open_ must fall whenever one closes.
 */
#include "lumo/display/pixels/DrawLog.h"

#include <algorithm>

#include "lumo/display/pixels/Check.h"

namespace lumo::display::pixels {

void DrawLog::add(const PixelSpan& span, const Key* key) {
  if (!complete_) return;
  // The 33rd draw of a frame drops them all, and none is logged until startFrame() or reset()
  // makes the log complete again.
  if (int32_t(current_.size()) == kMaxDraws) {
    lose();
    return;
  }
  Draw& draw = current_.emplace_back();
  draw.span = span;
  if (key) draw.keyed = true, draw.key = *key;
}

void DrawLog::startFrame() {
  last_.swap(current_);
  current_.clear();
  differ_.clear();
  complete_ = true;
  const int32_t count = int32_t(last_.size());
  // Clusters: each draw joins the cluster of the first earlier draw it overlaps, merging the
  // clusters of any further ones into it.
  std::array<int32_t, kMaxDraws> root{};
  auto find = [&root](int32_t i) {
    while (root[size_t(i)] != i) i = root[size_t(i)] = root[size_t(root[size_t(i)])];
    return i;
  };
  for (int32_t i = 0; i < count; ++i) {
    root[size_t(i)] = i;
    for (int32_t j = 0; j < i; ++j) {
      if (!last_[size_t(i)].span.overlaps(last_[size_t(j)].span)) continue;
      const int32_t a = find(i), b = find(j);
      // Say 0 and 1 lie apart and 2 overlaps both: j = 0 links root 2 to 0, then j = 1 links root
      // 1 to 0, which leaves one cluster of 0, 1 and 2.
      if (a != b) root[size_t(std::max(a, b))] = std::min(a, b);
    }
  }
  // The smallest index of a cluster is its root; draws link in order.
  std::array<int32_t, kMaxDraws> tail{};
  open_ = 0;
  for (int32_t i = 0; i < count; ++i) {
    Draw& draw = last_[size_t(i)];
    draw.cluster = find(i);
    draw.next = -1;
    if (draw.cluster == i) {
      draw.open = true;
      draw.expect = i;
      ++open_;
    } else {
      last_[size_t(tail[size_t(draw.cluster)])].next = i;
    }
    tail[size_t(draw.cluster)] = i;
  }
}

bool DrawLog::clusterOverlaps(int32_t cluster, const PixelSpan& span) const {
  for (int32_t i = cluster; i >= 0; i = last_[size_t(i)].next)
    if (last_[size_t(i)].span.overlaps(span)) return true;
  return false;
}

std::optional<DrawLog::Match> DrawLog::takeSame(const Key& key) {
  // Only each cluster's next draw is compared: order counts within a cluster, where draws overlap,
  // but not between clusters, which share no pixels.
  for (int32_t head = 0; head < int32_t(last_.size()); ++head) {
    Draw& first = last_[size_t(head)];
    if (first.cluster != head || !first.open || first.expect < 0) continue;
    const Draw& expected = last_[size_t(first.expect)];
    if (!expected.keyed || !expected.key.same(key)) continue;
    // The last draw completes a cluster only if nothing in it differed; otherwise it stays open
    // with expect at -1, still to be painted again.
    Match match{expected.span, head, expected.next < 0 && !differs(head)};
    first.expect = expected.next;
    if (match.completes) first.open = false, --open_;
    return match;
  }
  return std::nullopt;
}

int32_t DrawLog::clusterHolding(const PixelSpan& span) const {
  // The clusters' draws do not overlap one another's: one cluster at most holds span.
  for (int32_t i = 0; i < int32_t(last_.size()); ++i) {
    const Draw& first = last_[size_t(last_[size_t(i)].cluster)];
    if (first.open && last_[size_t(i)].span.contains(span)) return last_[size_t(i)].cluster;
  }
  return -1;
}

std::optional<DrawLog::Match> DrawLog::takeChanged(const Key& key, const PixelSpan& span) {
  const int32_t head = span.area() > 0 ? clusterHolding(span) : -1;
  // Up to two rectangles are added at the end, the old span and the new, so 7 noted already is too
  // many.
  if (head < 0 || differ_.size() + 2 > kMaxDiffering) return std::nullopt;
  Draw& first = last_[size_t(head)];
  auto differ = [this, head](const PixelSpan& s) { differ_.push_back({head, s}); };
  // Made again further on: the draws before it are left out this frame.
  int32_t skipped = 0;
  for (int32_t i = first.expect; i >= 0; i = last_[size_t(i)].next, ++skipped)
    if (last_[size_t(i)].keyed && last_[size_t(i)].key.same(key)) {
      // Tested before anything is noted, so a refusal leaves the cluster as it was: 5 noted and 4
      // skipped make 9, over 8.
      if (differ_.size() + size_t(skipped) > kMaxDiffering) return std::nullopt;
      for (int32_t j = first.expect; j != i; j = last_[size_t(j)].next) differ(last_[size_t(j)].span);
      first.expect = last_[size_t(i)].next;
      return Match{last_[size_t(i)].span, head, false};
    }
  // The next draw from the same source, changed in look or place; from another, a draw added.
  if (first.expect >= 0) {
    const Draw& expected = last_[size_t(first.expect)];
    // Neither owner coming before the other means the same source, even one destroyed since.
    if (expected.keyed && !expected.key.source.owner_before(key.source) && !key.source.owner_before(expected.key.source)) {
      differ(expected.span);
      first.expect = expected.next;
    }
  }
  differ(span);
  return Match{span, head, false};
}

bool DrawLog::differs(int32_t cluster) const {
  return std::any_of(differ_.begin(), differ_.end(), [cluster](const Differ& d) { return d.cluster == cluster; });
}

// Areas are summed draw by draw, overlaps counted twice. A 20 × 20 icon moved under a 100 × 100
// overlay gives 400 + 400 against 10400, so a part is enough; until the overlay is made again, its
// 10000 counts as differing too, and the cluster is painted whole.
bool DrawLog::repaintsPart(int32_t cluster) const {
  int64_t part = 0, whole = 0;
  size_t count = 0;
  forEachDiffering(cluster, [&part, &count](const PixelSpan& span) { part += span.area(), ++count; });
  forEachSpan(cluster, [&whole](const PixelSpan& span) { whole += span.area(); });
  return count <= kMaxDiffering && part < whole;
}

void DrawLog::check() const {
  if (!kChecksOn) return;
  int32_t open = 0;
  for (int32_t i = 0; i < int32_t(last_.size()); ++i) {
    const Draw& draw = last_[size_t(i)];
    PIXELS_CHECK(draw.cluster >= 0 && draw.cluster <= i, "draw log: a draw before its cluster's first");
    PIXELS_CHECK(draw.next < 0 || draw.next > i, "draw log: a cluster's draws out of order");
    if (draw.cluster == i && draw.open) ++open;
  }
  PIXELS_CHECK(open == open_, "draw log: the count of open clusters is not theirs");
  for (const Differ& differ : differ_)
    PIXELS_CHECK(differ.cluster >= 0 && differ.cluster < int32_t(last_.size()) &&
                     last_[size_t(differ.cluster)].cluster == differ.cluster,
                 "draw log: a difference in no cluster");
  PIXELS_CHECK(complete_ || (current_.empty() && open_ == 0), "draw log: incomplete, yet following draws");
  PIXELS_CHECK(int32_t(current_.size()) <= kMaxDraws, "draw log: more draws than are followed");
}

} // namespace lumo::display::pixels
