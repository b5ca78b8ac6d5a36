/*
 * Tracks how far a store still matches its last whole fill, and which repeated draws were left in
 * place on it. The fill is tied to the pixel version: written() carries it forward, and a version
 * moved without that call ends it. Held draws are recorded on both sides, in held_ here and
 * heldBy_ in the source, so a source can find its holders before it changes.
 */
#include "lumo/display/pixels/DrawReuse.h"

#include <algorithm>

#include "lumo/display/pixels/Check.h"
#include "lumo/display/pixels/PixelStore.h"

namespace lumo::display::pixels {

void DrawReuse::filled(uint32_t value, uint32_t version) {
  filled_ = true;
  filledValue_ = value;
  filledVersion_ = version;
  sinceFill_.clear();
  blank_ = value == 0;
  blankVersion_ = version;
}

void DrawReuse::written(const PixelSpan& span, uint32_t before, uint32_t after) {
  if (!isFilled(before)) return;
  // Filled at 7 and written to 8, the fill holds at 8; blankVersion_ stays 7, so the store is no
  // longer blank.
  filledVersion_ = after;
  if (span.area() > 0 && !sinceFill_.add(span)) sinceFill_.keepBoundsOnly();
}

void DrawReuse::keptInPlace(const PixelSpan& span) {
  // Still written since the fill, for a fill that cannot use the log; and no longer blank.
  if (span.area() > 0 && !sinceFill_.add(span)) sinceFill_.keepBoundsOnly();
  // The version did not move, so blankVersion_ still matches and only the flag can tell.
  blank_ = false;
}

WrittenSpans DrawReuse::takeWrittenSinceFill() {
  // Emptied before the caller refills these spans, as each refill comes back through written() and
  // adds to sinceFill_.
  WrittenSpans written = std::move(sinceFill_);
  sinceFill_.clear();
  return written;
}

void DrawReuse::hold(PixelStore& self, int32_t cluster, const std::shared_ptr<PixelStore>& source,
                     const DrawLog::Key& key) {
  held_.push_back({cluster, source, key});
  source->reuse_.heldBy_.push_back(&self);
}

void DrawReuse::letGo(PixelStore& self, int32_t cluster) {
  auto kept = held_.begin();
  for (Held& held : held_) {
    if (cluster >= 0 && held.cluster != cluster) {
      // Kept draws close up in order, as they are replayed in order: letting go of cluster 0 from
      // 0, 3, 0 leaves 3 in the first slot.
      if (&*kept != &held) *kept = std::move(held);
      ++kept;
      continue;
    }
    // One entry goes for each held draw, as hold() added one for each.
    std::vector<PixelStore*>& by = held.source->reuse_.heldBy_;
    by.erase(std::find(by.begin(), by.end(), &self));
  }
  held_.erase(kept, held_.end());
}

std::vector<int32_t> DrawReuse::clustersHolding(const PixelStore& source) const {
  std::vector<int32_t> clusters;
  // A cluster is listed once for each draw held from source, so it may repeat.
  for (const Held& held : held_)
    if (held.source.get() == &source) clusters.push_back(held.cluster);
  return clusters;
}

void DrawReuse::check(const PixelStore& self, uint32_t version, int32_t width, int32_t height) const {
  if (!kChecksOn) return;
  log_.check();
  PIXELS_CHECK(!replaying_, "draw reuse: still replaying between writes");
  PIXELS_CHECK(!isBlank(version) || (isFilledWith(0, version) && sinceFill_.area == 0),
               "draw reuse: blank, yet not filled with transparent black alone");
  PIXELS_CHECK(!log_.hasOpen() || isFilled(version), "draw reuse: last frame's draws kept without their fill");
  if (isFilled(version)) sinceFill_.check(width, height);
  for (const Held& held : held_) {
    PIXELS_CHECK(log_.isOpen(held.cluster), "draw reuse: a draw held for a cluster that is not open");
    const std::vector<PixelStore*>& by = held.source->reuse_.heldBy_;
    PIXELS_CHECK(std::count(by.begin(), by.end(), &self) ==
                     std::count_if(held_.begin(), held_.end(), [&](const Held& h) { return h.source == held.source; }),
                 "draw reuse: a source does not know each draw held from it");
    // A source settles what holds it before it changes.
    PIXELS_CHECK(held.source->pixels_.version() == held.key.sourceVersion,
                 "draw reuse: a draw held from a source that changed since");
  }
  if (!heldBy_.empty()) PIXELS_CHECK(!log_.hasOpen(), "draw reuse: a store drawn from holds the last frame's draws");
}

} // namespace lumo::display::pixels
