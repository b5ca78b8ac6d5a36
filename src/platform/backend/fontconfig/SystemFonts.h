#pragma once
// The system's own fonts, found through fontconfig, for a character the program's own fonts have no
// glyph for (a player's folder named in their language). Only the font's file is named here; the
// freetype back end opens it.
#include <cstdint>
#include <optional>
#include <string>

namespace backend::fontconfig {

struct FontFile {
  std::string path;
  int32_t index = 0;  // the face within a collection (.ttc)
};

// The first of the system's scalable fonts, in the order fontconfig prefers them for sans-serif
// text, whose character set holds the code point; nothing when none does or fontconfig finds no
// fonts. The order is read once a process.
std::optional<FontFile> fontWithGlyph(char32_t codePoint);

} // namespace backend::fontconfig
