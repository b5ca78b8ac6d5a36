#pragma once
// A store that is transparent black but for an exact copy of a rectangle of another one (a
// sprite's frame pixels, copied once from its sheet) remembers where that came from: blended
// copies out of it can read the other store, and the copies of many sprites then share one sheet's
// pixels in the cache. Such a copy is not made at once either: a sprite's frame pixels, painted anew
// for each frame of its animation and only ever copied into a camera's buffer, are never written.
// The copy waits, holding its source, until anything but a blended copy reads the pixels,
// anything writes them, or the source is about to change; the source knows the stores waiting for
// it (one sheet's sprites, by the thousand) through a list linked through those stores.
#include <cstdint>
#include <memory>
#include <optional>

#include "lumo/display/pixels/PixelSpan.h"

namespace lumo::display::pixels {

class PixelStore;

class WaitingCopy {
public:
  struct CopiedFrom {
    std::weak_ptr<PixelStore> source;
    uint32_t sourceVersion = 0;
    uint32_t version = 0;  // this store's, right after the copy
    int32_t sourceX = 0, sourceY = 0, x = 0, y = 0, width = 0, height = 0;
  };
  // The last exact copy onto transparent black, which holds while the store's version is `version`.
  const std::optional<CopiedFrom>& copiedFrom() const { return copiedFrom_; }
  void copied(const CopiedFrom& copied) { copiedFrom_ = copied; }
  void copiedAt(uint32_t version) { copiedFrom_->version = version; }

  bool waits() const { return source_ != nullptr; }
  bool isWaitedFor() const { return firstWaiting_ != nullptr; }
  PixelStore* firstWaiting() const { return firstWaiting_; }
  // Self, the store this is part of, waits for the source's pixels (copiedFrom() says where).
  void waitFor(PixelStore& self, std::shared_ptr<PixelStore> source);
  // Out of the source's list, for the copy to be made or dropped: the source is handed over.
  std::shared_ptr<PixelStore> stopWaiting();

  // A waiting copy knows its rectangle, in both stores, and is linked into its source's list; a
  // store waited for is not waiting itself, and its pixels are as they read.
  void check(const PixelStore& self, int32_t width, int32_t height) const;

private:
  std::optional<CopiedFrom> copiedFrom_;
  std::shared_ptr<PixelStore> source_;  // while the copy waits
  PixelStore* firstWaiting_ = nullptr;  // the stores waiting for this one's pixels
  PixelStore* nextWaiting_ = nullptr;   // in the source's list
  PixelStore* previousWaiting_ = nullptr;
};

} // namespace lumo::display::pixels
