#pragma once
// The engine's font names and its logo, drawn as five filled polygons on a
// 100 x 100 grid.
#include <memory>
#include <string>

#include "lumo/display/Graphics.h"

namespace corvexa::system {

class CvxAssets {
public:
  CvxAssets() = delete;

  static inline std::string FONT_DEFAULT = "Pocket Pixel Small";
  static inline std::string FONT_DEBUGGER = "Roundsans";

  // Appends the logo's polygons; neither clears the surface nor touches its line style.
  static void drawLogo(lumo::display::Graphics& graphics);
};

} // namespace corvexa::system
