#pragma once
// The engine's two fonts, compiled into the program; registered under fixed names whatever
// their name tables say.
#include "lumo/text/Font.h"

namespace lumo::text {

// Class "__ASSET__LUMO__corvexa_fonts_pocketpixel_ttf": "Pocket Pixel Small", the default.
class PocketPixelFont : public Font {
  friend runtime::Access;

protected:
  PocketPixelFont() = default;

public:
  void init();
};

// Class "__ASSET__LUMO__corvexa_fonts_roundsans_ttf": "Roundsans", the debugger's.
class RoundsansFont : public Font {
  friend runtime::Access;

protected:
  RoundsansFont() = default;

public:
  void init();
};

// Adds both classes to the class registry (once).
void registerEmbeddedFontClasses();

} // namespace lumo::text
