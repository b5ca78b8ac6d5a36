#pragma once
// The engine's default cursor: an arrow pointing to the upper left, its tip
// at the top-left pixel.
#include <string>

#include "corvexa/system/EmbeddedGraphics.h"

namespace corvexa::input::mouse {

class GraphicCursor : public system::EmbeddedBitmapOf<GraphicCursor> {
  friend runtime::Access;

protected:
  GraphicCursor() = default;

public:
  static inline std::string resourceName = "__ASSET__:bitmap_corvexa_input_mouse__CvxMouse_GraphicCursor";
};

} // namespace corvexa::input::mouse
