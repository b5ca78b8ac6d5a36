/*
 * Finds a system font for a character by walking one list that fontconfig sorts by preference. The
 * list is built on the first call and then only searched, and the mutex covers both the build and
 * the search. The answer copies the path, so it does not depend on fontconfig's memory.
 */
#include "backend/fontconfig/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace backend::fontconfig {

namespace {
// Every scalable font fontconfig knows, sorted once as it would for sans-serif text (no set when
// fontconfig cannot start), kept for the process.
struct SortedFonts {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcFontSet* sorted = nullptr;
  SortedFonts() {
    if (!config) return;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:scalable=true"));
    if (!pattern) return;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off: fonts that add no new characters to those before them stay in
    // the list.
    sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
  }
  ~SortedFonts() {
    // The set goes before the configuration it was sorted from.
    if (sorted) FcFontSetDestroy(sorted);
    if (config) FcConfigDestroy(config);
  }
  SortedFonts(const SortedFonts&) = delete;
  SortedFonts& operator=(const SortedFonts&) = delete;
};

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
  static const SortedFonts preferred;
  const FcFontSet* fonts = preferred.sorted;
  if (!fonts) return std::nullopt;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcChar8* file = nullptr;
    int index = 0;
    // A font without a file name is passed over like one without the glyph, and the search goes
    // on.
    if (!holds(font, codePoint) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    return FontFile{reinterpret_cast<const char*>(file), int32_t(index)};
  }
  return std::nullopt;
}

} // namespace backend::fontconfig
