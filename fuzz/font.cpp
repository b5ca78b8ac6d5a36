// Font bytes through FreeType: a face whose metrics, advances and glyphs can be asked for, or a
// reason. Its names are well-formed UTF-8 whatever the name table holds.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backend/freetype/FontFace.h"
#include "runtime/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  std::string reason;
  const auto face = backend::freetype::FontFace::fromBytes(bytes, &reason);
  if (!face) return reason.empty() ? (std::abort(), 0) : 0;
  if (!runtime::utf16::isWellFormedUtf8(face->familyName()) || !runtime::utf16::isWellFormedUtf8(face->fullName()))
    std::abort();
  for (char32_t codePoint : {U'A', U'g', U' ', U'\u00e9', U'\U0001F600', char32_t(0)}) {
    face->advanceUnits(codePoint);
    for (double sizePx : {1.0, 12.0, 40.5}) {
      const auto& glyph = face->glyph(codePoint, sizePx, sizePx > 20, sizePx > 10);
      if (glyph.coverage.size() != static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height)) std::abort();
    }
  }
  return 0;
}
