/*
 * Links a store whose copy is put off into a list headed in its source, and takes it out again.
 * The list is doubly linked through the stores' own waiting_ members, so joining and leaving take
 * constant time however many wait. The waiting store owns its source, while the list's pointers
 * own nothing, so a store has to leave the list before it goes away. The rectangle must be
 * recorded with copied() before waitFor().
 */
#include "lumo/display/pixels/WaitingCopy.h"

#include <utility>

#include "lumo/display/pixels/Check.h"
#include "lumo/display/pixels/PixelStore.h"

namespace lumo::display::pixels {

void WaitingCopy::waitFor(PixelStore& self, std::shared_ptr<PixelStore> source) {
  PIXELS_CHECK(!source_ && copiedFrom_, "waiting copy: waits twice, or for no rectangle");
  WaitingCopy& list = source->waiting_;
  // Joins at the front, so no walk is needed; the old first store, if there is one, now has self
  // before it.
  nextWaiting_ = list.firstWaiting_;
  if (nextWaiting_) nextWaiting_->waiting_.previousWaiting_ = &self;
  list.firstWaiting_ = &self;
  source_ = std::move(source);
}

// Call only while waits() is true, as the source is read to fix its list head. copiedFrom_ stays,
// so the caller can still learn which rectangle to copy.
std::shared_ptr<PixelStore> WaitingCopy::stopWaiting() {
  if (previousWaiting_)
    previousWaiting_->waiting_.nextWaiting_ = nextWaiting_;
  else
    source_->waiting_.firstWaiting_ = nextWaiting_;
  if (nextWaiting_) nextWaiting_->waiting_.previousWaiting_ = previousWaiting_;
  nextWaiting_ = previousWaiting_ = nullptr;
  // The move leaves source_ null, which makes waits() false, and the returned pointer keeps the
  // source alive for the caller.
  return std::move(source_);
}

void WaitingCopy::check(const PixelStore& self, int32_t width, int32_t height) const {
  if (!kChecksOn) return;
  PIXELS_CHECK(firstWaiting_ == nullptr || firstWaiting_->waiting_.previousWaiting_ == nullptr,
               "waiting copy: the first in a list has one before it");
  if (isWaitedFor()) {
    // Waiting therefore never forms a chain: a source's pixels do not depend on another waiting
    // copy.
    PIXELS_CHECK(!waits(), "waiting copy: a store waited for waits itself");
    PIXELS_CHECK(!self.reuse_.log().hasOpen(), "waiting copy: a store waited for holds the last frame's draws");
  }
  if (!waits()) {
    PIXELS_CHECK(!nextWaiting_ && !previousWaiting_, "waiting copy: linked, yet waiting for nothing");
    return;
  }
  PIXELS_CHECK(copiedFrom_.has_value(), "waiting copy: waits for no rectangle");
  const CopiedFrom& copied = *copiedFrom_;
  PIXELS_CHECK(copied.source.lock() == source_, "waiting copy: waits for another store than it copied from");
  const PixelSpan here{copied.x, copied.y, copied.x + copied.width, copied.y + copied.height};
  const PixelSpan there{copied.sourceX, copied.sourceY, copied.sourceX + copied.width, copied.sourceY + copied.height};
  PIXELS_CHECK(here.inside(width, height), "waiting copy: the rectangle lies outside the store");
  PIXELS_CHECK(there.inside(source_->width(), source_->height()), "waiting copy: the rectangle lies outside its source");
  PIXELS_CHECK(previousWaiting_ ? previousWaiting_->waiting_.nextWaiting_ == &self
                                : source_->waiting_.firstWaiting_ == &self,
               "waiting copy: not linked into its source's list");
  PIXELS_CHECK(!nextWaiting_ || nextWaiting_->waiting_.previousWaiting_ == &self,
               "waiting copy: the next in the list does not link back");
}

} // namespace lumo::display::pixels
