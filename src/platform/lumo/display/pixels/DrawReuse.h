#pragma once
// What a whole fill leaves for the draws after it. A store filled whole at a version reads as that
// fill but for the rectangles written since: the same fill again (a camera's background every
// frame) refills only those. The draws since the fill are logged: at the same fill again the last
// frame's draws stay on the pixels, those made again in the same way are left in place (held,
// with their sources, while their cluster is open), and the rest are refilled as they are reached
// or read.
#include <cstdint>
#include <memory>
#include <vector>

#include "lumo/display/pixels/DrawLog.h"
#include "lumo/display/pixels/PixelSpan.h"
#include "lumo/display/pixels/WrittenSpans.h"

namespace lumo::display::pixels {

class PixelStore;

class DrawReuse {
public:
  // Every pixel is 0 (transparent black).
  bool isBlank(uint32_t version) const { return blank_ && blankVersion_ == version; }
  // Every pixel is value but for the rectangles written since.
  bool isFilled(uint32_t version) const { return filled_ && filledVersion_ == version; }
  bool isFilledWith(uint32_t value, uint32_t version) const { return isFilled(version) && filledValue_ == value; }
  uint32_t fillValue() const { return filledValue_; }
  const DrawLog& log() const { return log_; }
  DrawLog& log() { return log_; }
  // Painting a cluster again: neither matched nor logged.
  bool replaying() const { return replaying_; }
  void setReplaying(bool replaying) { replaying_ = replaying; }
  // Draws are keyed only while the log follows them: past its length (sprites by the thousand) a
  // draw costs nothing more.
  bool followsDraws() const { return log_.complete() && !replaying_; }

  // The store filled whole with value at version; blank for 0.
  void filled(uint32_t value, uint32_t version);
  // A write moved the version from before to after: a fill of before still holds but for span.
  void written(const PixelSpan& span, uint32_t before, uint32_t after);
  // A draw made again in place: written since the fill, though the version stays.
  void keptInPlace(const PixelSpan& span);
  WrittenSpans takeWrittenSinceFill();

  // A draw of the last frame's open cluster made again from source and left in place: held by
  // self until the cluster is made again whole or painted again.
  void hold(PixelStore& self, int32_t cluster, const std::shared_ptr<PixelStore>& source, const DrawLog::Key& key);
  void letGo(PixelStore& self, int32_t cluster);  // the held draws of that cluster, or all with -1
  bool isHeld() const { return !heldBy_.empty(); }
  std::vector<PixelStore*> holders() const { return heldBy_; }
  template <class Fn> void forEachHeld(int32_t cluster, Fn&& fn) const {
    for (const Held& held : held_)
      if (held.cluster == cluster) fn(held.source, held.key);
  }
  std::vector<int32_t> clustersHolding(const PixelStore& source) const;

  // A blank store is filled with 0, nothing written since; open clusters lie on a fill of this
  // version and follow the log; each held draw is in an open cluster and known to its source,
  // which has not changed since.
  void check(const PixelStore& self, uint32_t version, int32_t width, int32_t height) const;

private:
  bool blank_ = false;
  uint32_t blankVersion_ = 0;
  bool filled_ = false;
  uint32_t filledValue_ = 0;
  uint32_t filledVersion_ = 0;
  // The draws since the last whole fill; its count of open clusters lies beside the fields above,
  // which a copy out of the store reads too.
  DrawLog log_;
  WrittenSpans sinceFill_;
  bool replaying_ = false;
  struct Held {
    int32_t cluster = 0;
    std::shared_ptr<PixelStore> source;
    DrawLog::Key key;
  };
  std::vector<Held> held_;          // in order
  std::vector<PixelStore*> heldBy_;  // the stores holding such draws from this one
};

} // namespace lumo::display::pixels
