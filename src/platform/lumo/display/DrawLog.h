#pragma once
// The draws into a bitmap since its last whole fill, for the next fill with the same value: a
// draw that no other draw of its frame overlapped painted over the fill value alone, so the same
// draw again (same source at the same version, same placement) would paint the same pixels and
// can be left in place. The fill then refills only the last frame's draws that are not made
// again, each just before a new draw reaches it or when the pixels are next read.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace lumo::display {

struct PixelSpan {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int64_t area() const { return int64_t(x1 - x0) * int64_t(y1 - y0); }
  bool overlaps(const PixelSpan& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

class DrawLog {
public:
  static constexpr size_t kMaxDraws = 32;
  // What decides a draw's pixels besides the pixels under it.
  struct Key {
    std::weak_ptr<const void> source;
    uint32_t sourceVersion = 0;
    std::array<double, 24> how{};  // placement, matrix, colour, blend: compared bit for bit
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
  void reset() { current_.clear(), last_.clear(), pending_ = 0, complete_ = true; }
  bool hasPending() const { return pending_ > 0; }
  // The last frame's draw with this key, if it overlapped no other and is still on the pixels: it
  // counts as made again; its span is given back.
  const PixelSpan* takeSame(const Key& key);
  // Calls fn with the span of each pending draw of the last frame that overlaps span (all of
  // them without one), which then no longer counts as pending.
  template <class Fn> void takeOverlapping(const PixelSpan* span, Fn&& fn) {
    for (Draw& draw : last_) {
      if (!draw.pending || (span && !draw.span.overlaps(*span))) continue;
      draw.pending = false;
      --pending_;
      fn(draw.span);
    }
    if (pending_ == 0) last_.clear();
  }

private:
  struct Draw {
    PixelSpan span;
    bool keyed = false;
    Key key;
    bool isolated = false;  // no other draw of its frame overlaps it
    bool pending = false;   // of the last frame, neither refilled nor made again yet
  };
  std::vector<Draw> current_;
  std::vector<Draw> last_;
  size_t pending_ = 0;
  bool complete_ = true;
};

} // namespace lumo::display
