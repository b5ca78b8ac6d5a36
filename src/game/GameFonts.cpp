/*
 * Supplies the fonts in two ways: the engine's pair is decoded from bytes in the resource table,
 * the game's own is read from a file below the asset root. registerGameFontClasses enters the
 * classes in the class registry under the names by which ManifestResources::init then looks some
 * of them up.
 */
#include "game/GameFonts.h"

#include "game/ManifestResources.h"
#include "game/ui/TextFont.h"
#include "kiln/utils/Assets.h"
#include "kiln/utils/EmbeddedAssets.h"
#include "lumo/media/EmbeddedSounds.h"
#include "lumo/text/EmbeddedFonts.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"
#include "runtime/Resource.h"

namespace game {

// The key under which init asks the resource table for the bytes; a changed name here needs the
// same change there.
const std::string PocketPixelKilnFont::resourceName = "KILN_font___ASSET__corvexa_fonts_pocketpixel_ttf";
const std::string RoundsansKilnFont::resourceName = "KILN_font___ASSET__corvexa_fonts_roundsans_ttf";

void PocketPixelKilnFont::init() {
  kiln::text::Font::init();
  _fromBytes(runtime::Resource::getBytes(resourceName));
}

void RoundsansKilnFont::init() {
  kiln::text::Font::init();
  _fromBytes(runtime::Resource::getBytes(resourceName));
}

namespace {

// The file below the root; a relative root is taken from the executable's folder, as the
// manifest is, so the game finds its font whatever the working directory.
std::string gameFontPath() {
  // rootPath is empty until ManifestResources::init has run, and "./" stands in until then.
  return kiln::utils::Assets::resolvePath(ManifestResources::rootPath.value_or("./") + ui::GAME_FONT);
}

} // namespace

void CheckboxKilnFont::init() { kiln::text::Font::init(GAME_FONT_NAME, gameFontPath()); }

void CheckboxFont::init() {
  lumo::text::Font::init();
  fontPath_ = gameFontPath();
  // The display-level font wraps a low-level one made from the same name and path, so both layers
  // use one file.
  _fromKilnFont(runtime::make<kiln::text::Font>(GAME_FONT_NAME, fontPath_));
}

void registerGameFontClasses() {
  // A function-local static runs its initializer on the first call only, so later calls register
  // nothing again.
  static const bool registered = [] {
    lumo::text::registerEmbeddedFontClasses();
    lumo::media::EmbeddedSounds::registerClasses();
    kiln::utils::EmbeddedAssets::library();
    // Registered here only if nothing has done so yet; the next three entries name this class as
    // their base.
    if (!runtime::ClassRegistry::of<kiln::text::Font>()) runtime::ClassRegistry::add<kiln::text::Font>("kiln.text.Font");
    runtime::ClassRegistry::addAsset<PocketPixelKilnFont, kiln::text::Font>("__ASSET__corvexa_fonts_pocketpixel_ttf");
    runtime::ClassRegistry::addAsset<RoundsansKilnFont, kiln::text::Font>("__ASSET__corvexa_fonts_roundsans_ttf");
    runtime::ClassRegistry::addAsset<CheckboxKilnFont, kiln::text::Font>("__ASSET__assets_fonts_checkboxflf_ttf");
    runtime::ClassRegistry::addAsset<CheckboxFont, lumo::text::Font>("__ASSET__LUMO__assets_fonts_checkboxflf_ttf");
    return true;
  }();
  (void)registered;
}

} // namespace game
