// The program the leak check of the sanitizer build runs under the suppressions: it shows an
// error box's text, as a box does (Pango matches fonts in threads of its own, whose leaks are
// suppressed), and with "leak" it also loses a fontconfig pattern, a Pango layout and a font
// Pango's fontconfig font map made, which must be reported.
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <memory>

#include "backend/pango/PangoBoxText.h"
#include "kiln/system/errorbox/ErrorBoxPicture.h"
#include "resources/EmbeddedResources.h"

namespace {
void* volatile lost = nullptr;

// Made in a call of its own, so that no pointer to them is left in main's frame. The font comes
// from a font map of its own, which lets it go when the map goes (the default map keeps every
// font it made within reach).
[[gnu::noinline]] void loseAPatternALayoutAndAFont() {
  lost = FcPatternCreate();
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  lost = pango_layout_new(context);
  g_object_unref(context);
  PangoFontMap* map = pango_cairo_font_map_new();
  context = pango_font_map_create_context(map);
  PangoFontDescription* font = pango_font_description_from_string("Sans 15px");
  lost = pango_font_map_load_font(map, context, font);
  pango_font_description_free(font);
  g_object_unref(context);
  g_object_unref(map);
  lost = nullptr;
}
} // namespace

int main(int argc, char** argv) {
  resources::registerEmbeddedResources();
  using kiln::system::errorbox::ErrorBoxPicture;
  const std::unique_ptr<ErrorBoxPicture> picture =
      ErrorBoxPicture::make("Error", "Cannot open \"/home/Παιχνίδι/游戏/Игры/שלום\": file not found", "",
                            backend::pango::boxText());
  if (!picture) return 2;
  picture->draw(ErrorBoxPicture::kPreferredWidth, 300, ErrorBoxPicture::ButtonLook::Normal,
                ErrorBoxPicture::ButtonLook::Normal);
  if (argc > 1 && std::strcmp(argv[1], "leak") == 0) loseAPatternALayoutAndAFont();
  return 0;
}
