#pragma once
// Which rectangles each of a store's last versions changed, for a renderer that keeps last
// frame's picture and draws again only where its bitmaps changed. Kept only once someone asks: most
// bitmaps are never asked, and pay one test a change.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "lumo/display/pixels/PixelSpan.h"
#include "render/RenderTypes.h"

namespace lumo::display::pixels {

class ChangeJournal {
public:
  // The change that made `version`, within span.
  void note(uint32_t version, const PixelSpan& span) {
    if (!entries_) return;
    (*entries_)[next_] = {version, span};
    next_ = (next_ + 1) % kEntries;
    if (held_ < kEntries) ++held_;
  }
  // A change of every pixel, or of the size: nothing before it can be told apart.
  void noteWhole() { held_ = 0; }
  // The rectangles changed from version `since` to `now`, added to out; false when that is not
  // known (not kept back so far, or never asked before: the first question starts the journal),
  // and nothing is added then.
  bool since(uint32_t since, uint32_t now, std::vector<render::PixelClip>& out);

private:
  static constexpr size_t kEntries = 64;
  struct Entry {
    uint32_t version = 0;
    PixelSpan span;
  };
  std::unique_ptr<std::array<Entry, kEntries>> entries_;  // made at the first question
  size_t next_ = 0;
  size_t held_ = 0;
};

} // namespace lumo::display::pixels
