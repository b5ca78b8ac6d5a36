#pragma once
// The debug overlay's icons and pointer cursors, white on transparent unless named otherwise.
#include <string>
#include <vector>

#include "media/Canvas.h"

namespace resourcemaker {

struct DebugIcon {
  std::string classPath; // dotted, e.g. "corvexa.system.debug.GraphicCloseButton"
  media::Canvas image;
};

std::vector<DebugIcon> debugIcons();

} // namespace resourcemaker
