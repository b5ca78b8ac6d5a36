#include "backend/pango/UnopenableFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <set>
#include <utility>

#include "runtime/Utf16.h"

namespace backend::pango {

namespace {
using FontKey = std::pair<std::string, int>;  // file, face

// Whether FreeType opens the face and maps the character to a glyph of its own.
bool drawsFrom(FT_Library library, const FontKey& font, char32_t c) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, font.first.c_str(), font.second, &face) != 0) return false;
  const bool maps = FT_Get_Char_Index(face, FT_ULong(c)) != 0;
  FT_Done_Face(face);
  return maps;
}

bool claims(FcPattern* font, char32_t c, FontKey& key) {
  FcCharSet* characters = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch ||
      !FcCharSetHasChar(characters, FcChar32(c)) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
    return false;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  key = {reinterpret_cast<const char*>(file), index};
  return true;
}

// Tries the fonts that claim a character in order until one draws it; true for each font tried.
void tryFor(char32_t c, const FcFontSet& sorted, FT_Library library, std::map<FontKey, bool>& tried) {
  for (int i = 0; i < sorted.nfont; ++i) {
    FontKey key;
    if (!claims(sorted.fonts[i], c, key)) continue;
    auto found = tried.find(key);
    if (found == tried.end()) found = tried.emplace(key, drawsFrom(library, key, c)).first;
    if (found->second) return;
  }
}
} // namespace

std::vector<std::string> unopenableFonts(FcConfig* config, FcPattern* request, const FcCharSet* own,
                                         std::string_view text) {
  std::set<char32_t> wanted;
  for (const char32_t c : runtime::utf16::codePoints(text))
    if (!own || !FcCharSetHasChar(own, FcChar32(c))) wanted.insert(c);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = wanted.empty() ? nullptr : FcFontSort(config, request, FcFalse, nullptr, &result);
  FT_Library library = nullptr;
  std::map<FontKey, bool> tried;  // whether it draws the character it was tried for
  if (sorted && FT_Init_FreeType(&library) == 0) {
    for (const char32_t c : wanted) tryFor(c, *sorted, library, tried);
    FT_Done_FreeType(library);
  }
  if (sorted) FcFontSetDestroy(sorted);
  std::set<std::string> files;
  for (const auto& [key, draws] : tried)
    if (!draws) files.insert(key.first);
  return {files.begin(), files.end()};
}

} // namespace backend::pango
