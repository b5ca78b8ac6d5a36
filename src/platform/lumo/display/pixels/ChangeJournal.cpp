/*
 * Lists the pixel areas changed between two versions from a ring of recent entries, newest first,
 * or returns false when the ring cannot account for every change.
 */
#include "lumo/display/pixels/ChangeJournal.h"

namespace lumo::display::pixels {

bool ChangeJournal::since(uint32_t since, uint32_t now, std::vector<render::PixelClip>& out) {
  if (!entries_) {
    entries_ = std::make_unique<std::array<Entry, kEntries>>();
    return since == now;
  }
  const uint32_t count = now - since;  // versions only count up, one a change
  if (count > held_) return false;
  for (uint32_t k = 1; k <= count; ++k) {
    const Entry& entry = (*entries_)[(next_ + kEntries - k) % kEntries];
    // From version 5 to 8 the entries must read 8, 7, 6. On a mismatch, out may already hold newer
    // clips.
    if (entry.version != now - (k - 1)) return false;
    out.push_back({entry.span.x0, entry.span.y0, entry.span.x1, entry.span.y1});
  }
  return true;
}

} // namespace lumo::display::pixels
