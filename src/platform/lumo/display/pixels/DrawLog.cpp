#include "lumo/display/pixels/DrawLog.h"

#include <algorithm>

#include "lumo/display/pixels/Check.h"

namespace lumo::display::pixels {

void DrawLog::add(const PixelSpan& span, const Key* key) {
  if (!complete_) return;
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
  for (int32_t head = 0; head < int32_t(last_.size()); ++head) {
    Draw& first = last_[size_t(head)];
    if (first.cluster != head || !first.open) continue;
    const Draw& expected = last_[size_t(first.expect)];
    if (!expected.keyed || !expected.key.same(key)) continue;
    Match match{expected.span, head, expected.next < 0};
    first.expect = expected.next;
    if (match.completes) first.open = false, --open_;
    return match;
  }
  return std::nullopt;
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
  PIXELS_CHECK(complete_ || (current_.empty() && open_ == 0), "draw log: incomplete, yet following draws");
  PIXELS_CHECK(int32_t(current_.size()) <= kMaxDraws, "draw log: more draws than are followed");
}

} // namespace lumo::display::pixels
