/*
 * Hands out and takes back rectangles on the page by keeping, for each shelf, a sorted list of
 * free column runs. allocate() picks a shelf and take() cuts the columns from its first run that
 * is wide enough; release() finds the shelf by the slot's y and merges the run back. Each slot
 * must be released once, or the counts of used slots go wrong.
 */
#include "backend/gl/AtlasPacker.h"

namespace backend::gl {

std::optional<int32_t> AtlasPacker::take(Shelf& shelf, int32_t width) {
  for (size_t i = 0; i < shelf.free.size(); ++i) {
    Run& run = shelf.free[i];
    if (run.width < width) continue;
    int32_t x = run.x;
    run.x += width;
    run.width -= width;
    if (run.width == 0) shelf.free.erase(shelf.free.begin() + static_cast<std::ptrdiff_t>(i));
    ++shelf.used;
    return x;
  }
  return std::nullopt;
}

std::optional<AtlasPacker::Slot> AtlasPacker::allocate(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || width > side_ || height > side_) return std::nullopt;
  // Rounded up to a multiple of 8: 13 becomes 16, and 16 stays.
  const int32_t rows = (height + 7) / 8 * 8;
  // A shelf of this class first, then an empty one that is high enough, then new rows on top.
  for (int pass = 0; pass < 2; ++pass) {
    for (Shelf& shelf : shelves_) {
      bool fits = pass == 0 ? shelf.height == rows && shelf.used > 0 : shelf.used == 0 && shelf.height >= rows;
      if (!fits) continue;
      if (auto x = take(shelf, width)) {
        ++live_;
        return Slot{*x, shelf.y, width, height};
      }
    }
  }
  int32_t shelfRows = rows <= side_ - top_ ? rows : 0;
  if (shelfRows == 0) return std::nullopt;
  shelves_.push_back(Shelf{top_, shelfRows, {{0, side_}}, 0});
  top_ += shelfRows;
  // This cannot fail: the new shelf is one free run of the whole side, and width is no larger.
  int32_t x = *take(shelves_.back(), width);
  ++live_;
  return Slot{x, shelves_.back().y, width, height};
}

void AtlasPacker::release(const Slot& slot) {
  for (size_t s = 0; s < shelves_.size(); ++s) {
    Shelf& shelf = shelves_[s];
    if (shelf.y != slot.y) continue;
    std::vector<Run>& free = shelf.free;
    size_t i = 0;
    while (i < free.size() && free[i].x < slot.x) ++i;
    // With runs 0 to 10 and 30 to 100 free, releasing x 10, width 20 joins the right one, then the
    // left, leaving one run of 100.
    free.insert(free.begin() + static_cast<std::ptrdiff_t>(i), Run{slot.x, slot.width});
    if (i + 1 < free.size() && free[i].x + free[i].width == free[i + 1].x) {  // joins the run after it
      free[i].width += free[i + 1].width;
      free.erase(free.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
    if (i > 0 && free[i - 1].x + free[i - 1].width == free[i].x) {  // and the run before it
      free[i - 1].width += free[i].width;
      free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
    }
    --shelf.used;
    --live_;
    // Empty shelves at the top give their rows back.
    while (!shelves_.empty() && shelves_.back().used == 0) {
      top_ = shelves_.back().y;
      shelves_.pop_back();
    }
    return;
  }
}

} // namespace backend::gl
