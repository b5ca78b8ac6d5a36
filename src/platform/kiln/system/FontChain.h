#pragma once
// The fonts a text of any language is drawn in: a font of the program's own first, then the
// system's fonts (through fontconfig) for each character it has no glyph for. A character no
// installed font has is drawn as one replacement glyph (U+FFFD, or the first font's missing glyph
// where no font has that either).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace backend::freetype {
class FontFace;
}

namespace kiln::system {

class FontChain {
public:
  explicit FontChain(std::shared_ptr<backend::freetype::FontFace> first);
  ~FontChain();

  // What draws a character: the face and the code point drawn in it (the replacement's, for a
  // character no font has).
  struct Glyph {
    const backend::freetype::FontFace* face = nullptr;
    char32_t shown = 0;
  };
  const Glyph& glyphFor(char32_t c);
  // The characters met so far that no font has, in the order met.
  const std::vector<char32_t>& missing() const { return missing_; }
  // Pixels from the baseline up and down that the faces used so far reach at the size.
  int32_t ascent(double sizePx) const;
  int32_t descent(double sizePx) const;

private:
  const backend::freetype::FontFace* faceWith(char32_t c);  // null: none installed
  std::vector<std::shared_ptr<backend::freetype::FontFace>> faces_;  // the first, then in the order needed
  std::map<std::pair<std::string, int32_t>, const backend::freetype::FontFace*> opened_;  // by file, face
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<char32_t> missing_;
};

} // namespace kiln::system
