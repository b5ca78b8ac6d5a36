#include "backend/fontconfig/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace backend::fontconfig {

namespace {
// Every scalable font fontconfig knows, sorted once as it would for sans-serif text; null when
// fontconfig cannot start. It lives as long as the process.
FcFontSet* preferredFonts() {
  static FcFontSet* const fonts = [] () -> FcFontSet* {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return nullptr;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:scalable=true"));
    if (!pattern) return nullptr;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    return sorted;
  }();
  return fonts;
}

bool holds(FcPattern* font, char32_t codePoint) {
  FcBool scalable = FcFalse;
  FcCharSet* characters = nullptr;
  return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
         FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
         FcCharSetHasChar(characters, FcChar32(codePoint));
}
} // namespace

std::optional<FontFile> fontWithGlyph(char32_t codePoint) {
  static std::mutex guard;
  const std::lock_guard<std::mutex> lock(guard);
  FcFontSet* fonts = preferredFonts();
  if (!fonts) return std::nullopt;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcChar8* file = nullptr;
    int index = 0;
    if (!holds(font, codePoint) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    return FontFile{reinterpret_cast<const char*>(file), int32_t(index)};
  }
  return std::nullopt;
}

} // namespace backend::fontconfig
