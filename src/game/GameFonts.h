#pragma once
// Font classes that the asset set-up registers: the engine's two embedded fonts on the low-level
// font layer, and the game's font file on both layers. The display-list wrappers of the embedded
// fonts and the embedded pictures and sounds are the platform's own classes (lumo::text::
// EmbeddedFonts, kiln::utils::EmbeddedAssets, lumo::media::EmbeddedSounds).
#include <string>

#include "kiln/text/Font.h"
#include "lumo/text/Font.h"

namespace game {

// Class "__ASSET__corvexa_fonts_pocketpixel_ttf": decoded from the resource table, named by its data.
class PocketPixelKilnFont : public kiln::text::Font {
  friend runtime::Access;

protected:
  PocketPixelKilnFont() = default;

public:
  static const std::string resourceName;
  void init();
};

// Class "__ASSET__corvexa_fonts_roundsans_ttf".
class RoundsansKilnFont : public kiln::text::Font {
  friend runtime::Access;

protected:
  RoundsansKilnFont() = default;

public:
  static const std::string resourceName;
  void init();
};

// The game's font file (ui::GAME_FONT) below the asset root is "CheckboxFLF" on each font layer.
constexpr const char* GAME_FONT_NAME = "CheckboxFLF";

// Class "__ASSET__assets_fonts_checkboxflf_ttf".
class CheckboxKilnFont : public kiln::text::Font {
  friend runtime::Access;

protected:
  CheckboxKilnFont() = default;

public:
  void init();
};

// Class "__ASSET__LUMO__assets_fonts_checkboxflf_ttf".
class CheckboxFont : public lumo::text::Font {
  friend runtime::Access;

protected:
  CheckboxFont() = default;

public:
  void init();
  const std::string& fontPath() const { return fontPath_; }

private:
  std::string fontPath_;
};

// Adds the four classes, and the platform's embedded asset classes, to the class registry (once).
void registerGameFontClasses();

} // namespace game
