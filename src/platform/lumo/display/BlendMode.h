#pragma once
// The display list's blend modes: the drawing model's own (render/BlendMode.h) under lumo's name.
#include "render/BlendMode.h"

namespace lumo::display {

using render::BlendMode;
using render::blendModeOrNormal;
using render::drawnBlendMode;

} // namespace lumo::display
