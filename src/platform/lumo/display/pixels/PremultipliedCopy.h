#pragma once
// The premultiplied RGBA8 copy of the straight pixels that renderers sample (and GL uploads):
// made again only for a new version, and while it is valid, kept valid by the writes. A written
// rectangle is patched when the copy is next read, so pixels written many times in between
// (sprites copied over each other into a camera's buffer) are converted once.
#include <cstdint>
#include <vector>

#include "lumo/display/pixels/PixelSpan.h"
#include "lumo/display/pixels/StraightPixels.h"
#include "lumo/display/pixels/WrittenSpans.h"

namespace lumo::display::pixels {

class PremultipliedCopy {
public:
  // The copy of the pixels at this version, but for the rectangles still to patch.
  bool isOf(uint32_t version) const { return valid_ && version_ == version; }
  // Of this version, with rectangles still to patch: the straight pixels can be read instead.
  bool waitsForPatch(uint32_t version) const { return isOf(version) && pending_.area > 0; }
  int64_t pendingArea() const { return pending_.area; }

  // The copy of the pixels as they are (made or patched now).
  const std::vector<uint32_t>& read(const StraightPixels& pixels);
  // After the straight pixels of span were written, their version going from `before` to
  // `after`: a copy of `before` becomes one of `after`, span to patch unless `patched` already.
  // True when the rectangles are to be patched at once (patchPending).
  bool written(const PixelSpan& span, uint32_t before, uint32_t after, bool patched = false);
  void patchPending(const StraightPixels& pixels);
  void patch(const PixelSpan& span, const StraightPixels& pixels);
  // A GPU back end gave the copy back; it is made again when read again, and a bitmap that needs it
  // again is not given it back from then on.
  void release();
  void drop() { valid_ = false; }  // the pixels were replaced
  void free();                     // and its memory
  // A copy patched over at least area (a sprite's frame pixels painted anew) may be skipped and
  // the straight pixels read once per version; true if this is that once.
  bool readStraightOnce(uint32_t version, int64_t area);
  // The copy, taken out to draw into as a renderer's surface (invalid meanwhile, so that a draw
  // of the bitmap into itself reads its straight pixels), and given back as that of `version`.
  std::vector<uint32_t> lend();
  void takeBack(std::vector<uint32_t> texels, uint32_t version);

  // Valid, it holds a texel for each pixel and its rectangles to patch lie inside; made or
  // patched, it is the straight pixels premultiplied there.
  void check(const StraightPixels& pixels) const;
  void checkSpan(const PixelSpan& span, const StraightPixels& pixels) const;

private:
  std::vector<uint32_t> texels_;
  uint32_t version_ = 0;
  bool valid_ = false;
  bool released_ = false;      // a back end gave the copy back once
  bool keeps_ = false;         // and it was needed again: kept from then on
  bool read_ = false;          // since the rectangles written were last too many
  bool readStraight_ = false;  // a blended copy read the straight pixels at this version
  uint32_t readStraightVersion_ = 0;
  // Written since the copy was last patched.
  WrittenSpans pending_;
};

} // namespace lumo::display::pixels
