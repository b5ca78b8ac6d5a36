#pragma once
// The on-screen gamepad: its button atlas and the frame list that cuts it up.
#include <string>
#include <vector>

#include "media/Canvas.h"

namespace resourcemaker {

struct AtlasFrame {
  const char* name;
  int x;
  int y;
  int width;
  int height;
};

const std::vector<AtlasFrame>& virtualInputFrames();
// One "name = x y w h" line per frame, each ended by a line feed.
std::string virtualInputData();
media::Canvas virtualInputImage(); // 399 × 183

} // namespace resourcemaker
