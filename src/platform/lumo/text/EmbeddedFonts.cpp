/*
 * Builds the embedded fonts as Font subclasses: each init reads its bytes from the resource table
 * and hands the resulting name and face to the Font base. Registering the classes creates no font;
 * that happens when an instance is made.
 */
#include "lumo/text/EmbeddedFonts.h"

#include "kiln/text/Font.h"
#include "runtime/Make.h"
#include "runtime/Resource.h"

namespace lumo::text {

namespace {

void loadEmbedded(Font& font, const char* name, const char* resource) {
  auto kilnFont = runtime::make<kiln::text::Font>(name);
  kilnFont->_fromBytes(runtime::Resource::getBytes(resource));
  font._fromKilnFont(kilnFont);
}

} // namespace

void PocketPixelFont::init() {
  Font::init();
  loadEmbedded(*this, DEFAULT_FONT, "KILN_font___ASSET__corvexa_fonts_pocketpixel_ttf");
}

void RoundsansFont::init() {
  Font::init();
  loadEmbedded(*this, "Roundsans", "KILN_font___ASSET__corvexa_fonts_roundsans_ttf");
}

void registerEmbeddedFontClasses() {
  // Both asset classes below name Font, so it goes in first unless it is already there.
  if (!runtime::ClassRegistry::of<Font>()) runtime::ClassRegistry::add<Font>("lumo.text.Font");
  runtime::ClassRegistry::addAsset<PocketPixelFont, Font>("__ASSET__LUMO__corvexa_fonts_pocketpixel_ttf");
  runtime::ClassRegistry::addAsset<RoundsansFont, Font>("__ASSET__LUMO__corvexa_fonts_roundsans_ttf");
}

} // namespace lumo::text
