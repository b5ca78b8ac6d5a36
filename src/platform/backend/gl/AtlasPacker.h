#pragma once
// Places rectangles on one square atlas page in shelves: rows of one height class (a multiple of
// 8 texels), filled left to right. A freed rectangle gives its columns back to its shelf (runs
// that touch are merged); a shelf that becomes empty can be taken again by any class that fits
// its height, and an empty shelf at the top gives its rows back to the page.
#include <cstdint>
#include <optional>
#include <vector>

namespace backend::gl {

class AtlasPacker {
public:
  struct Slot {
    int32_t x = 0, y = 0, width = 0, height = 0;
  };

  explicit AtlasPacker(int32_t side) : side_(side) {}

  // A free place of width × height, or none when the page has no room.
  std::optional<Slot> allocate(int32_t width, int32_t height);
  // Gives a slot from allocate back.
  void release(const Slot& slot);
  bool empty() const { return live_ == 0; }
  int32_t side() const { return side_; }

private:
  struct Run {
    int32_t x, width;
  };
  struct Shelf {
    int32_t y, height;
    std::vector<Run> free;  // sorted by x, never touching
    int32_t used = 0;       // slots on the shelf
  };

  static std::optional<int32_t> take(Shelf& shelf, int32_t width);

  int32_t side_;
  int32_t top_ = 0;  // rows below it are shelves
  std::vector<Shelf> shelves_;  // sorted by y
  int32_t live_ = 0;
};

} // namespace backend::gl
