#pragma once
// The engine's font names, the ids of its own pictures and sounds, and its
// logo, drawn as five filled polygons on a 100 x 100 grid.
#include <memory>
#include <string>

#include "lumo/display/Graphics.h"

namespace corvexa::system {

class CvxAssets {
public:
  CvxAssets() = delete;

  static inline std::string FONT_DEFAULT = "Pocket Pixel Small";
  static inline std::string FONT_DEBUGGER = "Roundsans";

  // Asset ids of the engine's embedded resources; sound ids take SOUND_EXTENSION.
  static constexpr const char* DEFAULT_IMAGE = "corvexa/images/logo/default.png";  // of a sprite given none
  static constexpr const char* SOUND_BEEP = "corvexa/sounds/beep";                 // the volume overlay's
  static constexpr const char* SOUND_CORVEXA = "corvexa/sounds/corvexa";           // the splash jingle
  static constexpr const char* SOUND_EXTENSION = ".ogg";

  // Appends the logo's polygons; neither clears the surface nor touches its line style.
  static void drawLogo(lumo::display::Graphics& graphics);
};

} // namespace corvexa::system
