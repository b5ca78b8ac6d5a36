#pragma once
// The completion list's scroll bar: a track and a handle sized and placed by the part of the
// candidates in view.
#include <cstdint>
#include <memory>

#include "lumo/display/Bitmap.h"
#include "lumo/display/Sprite.h"

namespace corvexa::system::debug::completion {

class CompletionListScrollBar : public lumo::display::Sprite {
  friend runtime::Access;

protected:
  CompletionListScrollBar() = default;

public:
  std::shared_ptr<lumo::display::Bitmap> handle;

  void init(int32_t x, int32_t y, int32_t width, int32_t height);
  void updateHandle(int32_t first, int32_t count, int32_t rows);
};

} // namespace corvexa::system::debug::completion
