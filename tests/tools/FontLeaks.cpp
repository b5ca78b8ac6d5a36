// The program the leak check of the sanitizer build runs under the suppressions: it shows an
// error box's text, as a box does (Pango matches fonts in threads of its own, whose leaks are
// suppressed), and with "leak" it also loses what fontconfig and Pango hand to a caller: a
// pattern of its own, fontconfig's match and list, a Pango layout, an iterator over a layout and
// a font Pango's fontconfig font map made, each of which must be reported.
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <memory>

#include "backend/pango/PangoBoxText.h"
#include "kiln/system/errorbox/ErrorBoxPicture.h"
#include "resources/EmbeddedResources.h"

namespace {
void* volatile lost = nullptr;

// fontconfig's match for a family and the list of every font's family, from the default
// configuration.
void loseAMatchAndAList() {
  FcPattern* request = FcNameParse(reinterpret_cast<const FcChar8*>("Sans"));
  FcConfigSubstitute(nullptr, request, FcMatchPattern);
  FcDefaultSubstitute(request);
  FcResult result;
  lost = FcFontMatch(nullptr, request, &result);
  FcPatternDestroy(request);
  FcPattern* every = FcPatternCreate();
  FcObjectSet* families = FcObjectSetBuild(FC_FAMILY, nullptr);
  lost = FcFontList(nullptr, every, families);
  FcObjectSetDestroy(families);
  FcPatternDestroy(every);
}

// Made in a call of its own, so that no pointer to them is left in main's frame. The iterator is
// taken over a layout laid out before, so that only the iterator is made in its call. The font
// comes from a font map of its own, which lets it go when the map goes (the default map keeps
// every font it made within reach).
[[gnu::noinline]] void loseWhatTheLibrariesHandOver() {
  lost = FcPatternCreate();
  loseAMatchAndAList();
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  lost = pango_layout_new(context);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_text(layout, "Error", -1);
  pango_layout_get_extents(layout, nullptr, nullptr);
  lost = pango_layout_get_iter(layout);
  g_object_unref(layout);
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
  if (argc > 1 && std::strcmp(argv[1], "leak") == 0) loseWhatTheLibrariesHandOver();
  return 0;
}
