#include "backend/pango/UnopenableFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <glib.h>

#include <map>

#include "runtime/Utf16.h"

namespace backend::pango {

FontFace faceOf(const FcPattern& font) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(&font, FC_FILE, 0, &file) != FcResultMatch) return {};
  if (FcPatternGetInteger(&font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  return {reinterpret_cast<const char*>(file), index};
}

namespace {
bool claims(FcPattern* font, char32_t c, FontFace& face) {
  FcCharSet* characters = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch ||
      !FcCharSetHasChar(characters, FcChar32(c)))
    return false;
  face = faceOf(*font);
  return !face.first.empty();
}

// Whether a font draws the character as nothing: a blank, a control or format character, or one
// of the letters that are blank by design (Hangul's fillers, Braille's empty cell).
bool blankByDesign(char32_t c) {
  return !g_unichar_isgraph(gunichar(c)) || c == 0x115F || c == 0x1160 || c == 0x2800 || c == 0x3164 || c == 0xFFA0;
}

// Whether the glyph has something to draw: an outline with points, or a bitmap with pixels.
bool hasInk(const FT_GlyphSlot glyph) {
  if (glyph->format == FT_GLYPH_FORMAT_OUTLINE) return glyph->outline.n_points > 0;
  if (glyph->format == FT_GLYPH_FORMAT_BITMAP) return glyph->bitmap.rows > 0 && glyph->bitmap.width > 0;
  return true;
}

// The faces opened with FreeType while fonts are tried, each once.
class FaceTrial {
public:
  FaceTrial() { FT_Init_FreeType(&library_); }
  ~FaceTrial() {
    for (const auto& [key, face] : faces_)
      if (face) FT_Done_Face(face);
    if (library_) FT_Done_FreeType(library_);
  }
  FaceTrial(const FaceTrial&) = delete;
  FaceTrial& operator=(const FaceTrial&) = delete;

  // Whether the face opens, maps the character and loads its glyph, with ink where the character
  // has some: a cmap may claim letters whose glyph data is broken or gone.
  bool draws(const FontFace& font, char32_t c) {
    FT_Face face = opened(font);
    const FT_UInt glyph = face ? FT_Get_Char_Index(face, FT_ULong(c)) : 0;
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_IS_SCALABLE(face) ? FT_LOAD_NO_SCALE : FT_LOAD_COLOR) != 0)
      return false;
    return blankByDesign(c) || hasInk(face->glyph);
  }

private:
  FT_Face opened(const FontFace& font) {
    const auto found = faces_.find(font);
    if (found != faces_.end()) return found->second;
    FT_Face face = nullptr;
    if (!library_ || FT_New_Face(library_, font.first.c_str(), font.second, &face) != 0) face = nullptr;
    // A face of bitmaps alone (colour emoji) loads its glyphs at one of its sizes.
    if (face && !FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
    return faces_[font] = face;
  }

  FT_Library library_ = nullptr;
  std::map<FontFace, FT_Face> faces_;  // null where the face does not open
};

// For each character, the faces that claim it in order, up to the first that draws it. A face
// that fails one character is left out for all, so the characters it drew are tried again on.
std::set<FontFace> brokenFaces(const std::set<char32_t>& wanted, const FcFontSet& sorted) {
  FaceTrial faces;
  std::map<std::pair<FontFace, char32_t>, bool> tried;  // whether the face draws the character
  std::set<FontFace> broken;
  for (bool more = true; more;) {
    more = false;
    for (const char32_t c : wanted)
      for (int i = 0; i < sorted.nfont; ++i) {
        FontFace face;
        if (!claims(sorted.fonts[i], c, face) || broken.count(face)) continue;
        const auto [found, fresh] = tried.try_emplace({face, c});
        if (fresh) found->second = faces.draws(face, c);
        if (found->second) break;
        broken.insert(face);
        more = true;
      }
  }
  return broken;
}
} // namespace

std::set<FontFace> unopenableFonts(FcConfig* config, FcPattern* request, const FcCharSet* own, std::string_view text) {
  std::set<char32_t> wanted;
  for (const char32_t c : runtime::utf16::codePoints(text))
    if (!own || !FcCharSetHasChar(own, FcChar32(c))) wanted.insert(c);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = wanted.empty() ? nullptr : FcFontSort(config, request, FcFalse, nullptr, &result);
  if (!sorted) return {};
  std::set<FontFace> broken = brokenFaces(wanted, *sorted);
  FcFontSetDestroy(sorted);
  return broken;
}

} // namespace backend::pango
