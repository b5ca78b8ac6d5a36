/*
 * Decides, frame by frame, which buffer is written next and which areas need writing and damaging.
 * next proposes a step and shown commits it: only then do the buffer list, the shape and the stale
 * areas of each buffer change, so shown must follow a step that was presented. released makes a
 * buffer free to choose again, and forget empties the ring so that the next step starts anew.
 */
#include "backend/wayland/BufferRing.h"

#include <algorithm>

namespace backend::wayland {

namespace {
// Past this many areas a list becomes their bounding box: a buffer held for long gathers the
// changes of many frames, and writing a little more is cheaper than a list without end.
constexpr size_t kMostAreas = 16;

bool contains(const render::PixelClip& outer, const render::PixelClip& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right && outer.bottom >= inner.bottom;
}

// Skips empty areas and those inside a known one. With 16 areas listed, another that none contains
// collapses the list to a single box round all 17, which can cover pixels that did not change.
void addArea(std::vector<render::PixelClip>& areas, const render::PixelClip& area) {
  if (area.isEmpty()) return;
  for (const render::PixelClip& known : areas)
    if (contains(known, area)) return;
  if (areas.size() < kMostAreas) {
    areas.push_back(area);
    return;
  }
  render::PixelClip box = area;
  for (const render::PixelClip& known : areas)
    box = {std::min(box.left, known.left), std::min(box.top, known.top), std::max(box.right, known.right),
           std::max(box.bottom, known.bottom)};
  areas.assign(1, box);
}

void addAreas(std::vector<render::PixelClip>& areas, const std::vector<render::PixelClip>& more,
              const render::PixelClip& bounds) {
  for (const render::PixelClip& area : more) addArea(areas, area.intersect(bounds));
}
} // namespace

std::optional<BufferRing::Step> BufferRing::next(int32_t width, int32_t height, int32_t frameWidth,
                                                 int32_t frameHeight, const std::vector<render::PixelClip>* changed) {
  const Shape shape{width, height, frameWidth, frameHeight};
  const render::PixelClip all{0, 0, width, height};
  if (buffers_.empty() || !(shape == shape_)) {
    // Kept aside until shown, so that a step never presented leaves shape_ as it was and the
    // following call asks for a remake again.
    pending_ = shape;
    Step step{0, true, true, {}, {all}};
    addArea(step.write, all.intersect({0, 0, frameWidth, frameHeight}));
    return step;
  }
  const bool whole = waitingWhole_ || !changed;
  std::vector<render::PixelClip> change = waiting_;
  if (changed) addAreas(change, *changed, all);
  if (!whole && change.empty()) return std::nullopt;
  Step step;
  step.damage = whole ? std::vector<render::PixelClip>{all} : change;
  if (const std::optional<int> buffer = freeBuffer()) {
    const Buffer& reused = buffers_[size_t(*buffer)];
    step.buffer = *buffer;
    // Writes are cut to the frame, damage only to the surface: with a frame 500 rows high in a
    // window of 600, a change over rows 450 to 550 is damaged whole but written only from 450 to
    // 500.
    addAreas(step.write, reused.behind, frameBounds());
    addAreas(step.write, step.damage, frameBounds());
    return step;
  }
  if (count() < kMostBuffers) {
    step.buffer = count();
    step.make = true;
    addArea(step.write, frameBounds());
    return step;
  }
  waitingWhole_ = whole;
  waiting_ = std::move(change);
  return std::nullopt;
}

void BufferRing::shown(const Step& step) {
  if (step.remake) {
    buffers_.assign(1, Buffer{});
    shape_ = pending_;
  } else if (step.make) {
    buffers_.emplace_back();
  }
  const render::PixelClip all{0, 0, shape_.width, shape_.height};
  // The other buffers now lack this step's changes; the one shown is up to date, and held until
  // released.
  for (size_t i = 0; i < buffers_.size(); ++i)
    if (int(i) != step.buffer) addAreas(buffers_[i].behind, step.damage, all);
  buffers_[size_t(step.buffer)] = Buffer{true, {}};
  waitingWhole_ = false;
  waiting_.clear();
}

void BufferRing::released(int buffer) {
  // An index past the count is ignored, as a release may come after forget or a remake has
  // shortened the list.
  if (buffer >= 0 && buffer < count()) buffers_[size_t(buffer)].held = false;
}

void BufferRing::forget() {
  buffers_.clear();
  shape_ = {};
  waitingWhole_ = false;
  waiting_.clear();
}

// The free buffer furthest along: the fewest areas to bring up to date.
std::optional<int> BufferRing::freeBuffer() const {
  std::optional<int> best;
  size_t bestBehind = 0;
  for (size_t i = 0; i < buffers_.size(); ++i) {
    if (buffers_[i].held) continue;
    const size_t behind = buffers_[i].behind.size();
    if (!best || behind < bestBehind) {
      best = int(i);
      bestBehind = behind;
    }
  }
  return best;
}

render::PixelClip BufferRing::frameBounds() const {
  return render::PixelClip{0, 0, shape_.width, shape_.height}.intersect({0, 0, shape_.frameWidth, shape_.frameHeight});
}

} // namespace backend::wayland
