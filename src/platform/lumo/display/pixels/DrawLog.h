#pragma once
// The draws into a bitmap since its last whole fill, for the next fill with the same value. The
// last frame's draws fall into clusters (draws that overlap, directly or through others); a
// cluster painted over the fill value alone, so the same draws again in the same order (same
// sources at the same versions, same placements) paint the same pixels and can be left in place.
// The fill writes nothing at first: a cluster is refilled (and its draws made so far painted
// again) only once a draw differs from the cluster's next, another write reaches it, or the
// pixels are read. A keyed draw that differs but lies within the cluster (a sprite's alpha or
// place changed under a translucent overlay) joins it instead: the cluster is then painted again
// only where the two frames' draws differ.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "lumo/display/pixels/PixelSpan.h"

namespace lumo::display::pixels {

class DrawLog {
public:
  static constexpr int32_t kMaxDraws = 32;
  // What decides a draw's pixels besides the pixels under it.
  struct Key {
    std::weak_ptr<const void> source;
    uint32_t sourceVersion = 0;
    std::array<double, 24> how{};  // kind, placement, matrix, colour, blend: compared bit for bit
    bool same(const Key& o) const {
      return sourceVersion == o.sourceVersion && !source.owner_before(o.source) && !o.source.owner_before(source) &&
             std::memcmp(how.data(), o.how.data(), sizeof how) == 0;
    }
  };

  // A draw of this frame; key null for a write that is never left in place. Beyond kMaxDraws
  // the log is incomplete, as after lose().
  void add(const PixelSpan& span, const Key* key);
  // A write whose pixels are not known: the next fill refills as before the log.
  void lose() { complete_ = false, current_.clear(); }
  bool complete() const { return complete_; }
  // At a whole fill with the same value as the last: this frame's draws become the last frame's,
  // all still on the pixels, and a new frame starts.
  void startFrame();
  // Forgets both frames (the pixels were replaced, or refilled whole); the new log is complete.
  void reset() { current_.clear(), last_.clear(), differ_.clear(), open_ = 0, complete_ = true; }
  // Clusters of the last frame neither made again whole nor closed yet.
  bool hasOpen() const { return open_ > 0; }

  struct Match {
    PixelSpan span;
    int32_t cluster = 0;
    bool completes = false;  // the cluster's last draw: it is made again whole
  };
  // The next draw of an open cluster, if it has this key: it counts as made again.
  std::optional<Match> takeSame(const Key& key);
  // A keyed draw unlike its cluster's next, inside one of an open cluster's draws: it joins that
  // cluster (the match's span is its own), and the last frame's draws it stands for (the next one
  // from the same source, or those it skips to a later one with its key) differ. Null when it
  // lies in no open cluster whole, or the cluster differs in too many places.
  std::optional<Match> takeChanged(const Key& key, const PixelSpan& span);
  // Where the cluster's draws of the two frames differ so far: those taken as changed, and the
  // last frame's draws not made again yet.
  template <class Fn> void forEachDiffering(int32_t cluster, Fn&& fn) const {
    for (const Differ& differ : differ_)
      if (differ.cluster == cluster) fn(differ.span);
    for (int32_t i = last_[size_t(cluster)].expect; i >= 0; i = last_[size_t(i)].next) fn(last_[size_t(i)].span);
  }
  // Painting again only where the cluster's draws differ (a few rectangles) costs less than
  // painting it whole.
  bool repaintsPart(int32_t cluster) const;
  // Closes each open cluster with a draw overlapping span (every open one without a span) and
  // calls fn with it, to refill and paint again what was made of it so far.
  template <class Fn> void closeOverlapping(const PixelSpan* span, Fn&& fn) {
    for (int32_t head = 0; head < int32_t(last_.size()) && open_ > 0; ++head) {
      Draw& first = last_[size_t(head)];
      if (first.cluster != head || !first.open || (span && !clusterOverlaps(head, *span))) continue;
      first.open = false;
      --open_;
      fn(head);
    }
  }
  // Closes the cluster if it is open.
  bool close(int32_t cluster) {
    Draw& first = last_[size_t(cluster)];
    if (!first.open) return false;
    first.open = false;
    --open_;
    return true;
  }
  bool isOpen(int32_t cluster) const {
    return cluster >= 0 && cluster < int32_t(last_.size()) && last_[size_t(cluster)].cluster == cluster &&
           last_[size_t(cluster)].open;
  }
  // The spans of a cluster's draws.
  template <class Fn> void forEachSpan(int32_t cluster, Fn&& fn) const {
    for (int32_t i = cluster; i >= 0; i = last_[size_t(i)].next) fn(last_[size_t(i)].span);
  }

  // The count of open clusters is theirs; an incomplete log follows no frame and leaves none open;
  // every draw belongs to a cluster that starts at or before it.
  void check() const;

private:
  static constexpr size_t kMaxDiffering = 8;
  bool clusterOverlaps(int32_t cluster, const PixelSpan& span) const;
  int32_t clusterHolding(const PixelSpan& span) const;
  bool differs(int32_t cluster) const;
  struct Draw {
    PixelSpan span;
    bool keyed = false;
    Key key;
    int32_t cluster = 0;  // its cluster's first draw
    int32_t next = -1;    // the cluster's draw after this one
    // Kept on the cluster's first draw:
    bool open = false;     // neither made again whole nor closed
    int32_t expect = -1;   // the draw to be made again next; none once a cluster that differs is
                           // made again to its end, which stays open until painted again
  };
  // First: a bitmap drawn from asks hasOpen() beside its other fields read by a copy.
  int32_t open_ = 0;
  bool complete_ = true;
  std::vector<Draw> current_;
  std::vector<Draw> last_;
  struct Differ {
    int32_t cluster = 0;
    PixelSpan span;
  };
  std::vector<Differ> differ_;  // this frame's, each inside one of its cluster's last draws
};

} // namespace lumo::display::pixels
