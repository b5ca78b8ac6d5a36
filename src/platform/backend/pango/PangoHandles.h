#pragma once
// What BoxFonts and TextLayout hold of fontconfig, Pango and cairo: seen only inside this back end.
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include "backend/pango/BoxFonts.h"
#include "backend/pango/TextLayout.h"

namespace backend::pango {

struct BoxFonts::Native {
  FcConfig* config = nullptr;
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;
  PangoFontDescription* font = nullptr;
  FcCharSet* ownCharacters = nullptr;  // the own font's, held by the configuration
  ~Native() {
    if (font) pango_font_description_free(font);
    if (context) g_object_unref(context);
    if (fontMap) g_object_unref(fontMap);
    if (config) FcConfigDestroy(config);
  }
};

struct TextLayout::Native {
  PangoLayout* layout = nullptr;
  ~Native() {
    if (layout) g_object_unref(layout);
  }
};

} // namespace backend::pango
