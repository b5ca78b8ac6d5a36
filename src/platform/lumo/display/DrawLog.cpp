/*
 * Records the current frame's draws and, once startFrame makes them the last frame's, finds those
 * that overlapped no other, so that takeSame can match a repeated draw to one still on the pixels.
 */
#include "lumo/display/DrawLog.h"

namespace lumo::display {

void DrawLog::add(const PixelSpan& span, const Key* key) {
  if (!complete_) return;
  if (current_.size() == kMaxDraws) {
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
  pending_ = last_.size();
  for (size_t i = 0; i < last_.size(); ++i) {
    Draw& draw = last_[i];
    draw.pending = true;
    draw.isolated = true;
    // Compares each draw with the others, which kMaxDraws keeps to 32 at most.
    for (size_t j = 0; j < last_.size() && draw.isolated; ++j)
      if (j != i && draw.span.overlaps(last_[j].span)) draw.isolated = false;
  }
  complete_ = true;
}

const PixelSpan* DrawLog::takeSame(const Key& key) {
  for (Draw& draw : last_) {
    if (!draw.pending || !draw.keyed || !draw.isolated || !draw.key.same(key)) continue;
    draw.pending = false;
    --pending_;
    // Points into last_, so it must be used before that list is cleared or the next frame starts.
    return &draw.span;
  }
  return nullptr;
}

} // namespace lumo::display
