/*
 * Finds, for one character at a time, a face that has a glyph for it, and remembers the answer.
 * glyphFor looks in its own map first, then asks faceWith, which tries the faces already in use
 * before it asks fontconfig and opens a file. Faces found this way join the chain, so ascent and
 * descent can grow with each new character: look up the whole text before measuring.
 */
#include "kiln/system/FontChain.h"

#include <algorithm>
#include <cmath>

#include "backend/fontconfig/SystemFonts.h"
#include "backend/freetype/FontFace.h"
#include "kiln/system/files/LocalFile.h"

namespace kiln::system {

namespace {
constexpr char32_t kReplacement = U'\uFFFD';
constexpr uintmax_t kMaxFontBytes = uintmax_t(64) << 20;  // larger than any CJK collection

std::shared_ptr<backend::freetype::FontFace> opened(const backend::fontconfig::FontFile& file) {
  const files::FileRead read = files::readFile(file.path, kMaxFontBytes);
  if (read.status != files::FileRead::Status::Read) return nullptr;
  auto bytes = std::make_shared<std::vector<uint8_t>>(read.content.begin(), read.content.end());
  std::string reason;
  return backend::freetype::FontFace::fromBytes(std::move(bytes), &reason, file.index);
}
} // namespace

// The first face must not be null and needs a positive unitsPerEm: it is used unchecked, while a
// system font is tested before it joins.
FontChain::FontChain(std::shared_ptr<backend::freetype::FontFace> first) { faces_.push_back(std::move(first)); }

FontChain::~FontChain() = default;

const backend::freetype::FontFace* FontChain::faceWith(char32_t c) {
  for (const auto& face : faces_)
    if (face->hasGlyph(c)) return face.get();
  const std::optional<backend::fontconfig::FontFile> file = backend::fontconfig::fontWithGlyph(c);
  if (!file) return nullptr;
  const auto key = std::make_pair(file->path, file->index);
  if (const auto found = opened_.find(key); found != opened_.end()) return found->second;  // null: unreadable
  std::shared_ptr<backend::freetype::FontFace> face = opened(*file);
  if (face && (face->metrics().unitsPerEm <= 0 || !face->hasGlyph(c))) face = nullptr;
  if (face) faces_.push_back(face);
  return opened_[key] = face.get();
}

// A character enters the map once, so it is listed as missing once. The returned reference
// outlives later lookups, since an unordered_map does not move its elements when it grows.
const FontChain::Glyph& FontChain::glyphFor(char32_t c) {
  if (const auto found = glyphs_.find(c); found != glyphs_.end()) return found->second;
  Glyph glyph{faceWith(c), c};
  if (!glyph.face) {
    missing_.push_back(c);
    const backend::freetype::FontFace* replacing = faceWith(kReplacement);
    glyph = {replacing ? replacing : faces_.front().get(), kReplacement};
  }
  return glyphs_[c] = glyph;
}

// Rounded up so that no row of pixels is cut: an ascender of 1901 in 2000 units at 20 pixels is
// 19.01, so 20.
int32_t FontChain::ascent(double sizePx) const {
  int32_t most = 0;
  for (const auto& face : faces_)
    most = std::max(most, int32_t(std::ceil(face->metrics().ascender * sizePx / face->metrics().unitsPerEm)));
  return most;
}

// The descender is negative below the baseline, hence the sign: -500 in 2000 units at 18 pixels
// gives 4.5, so 5.
int32_t FontChain::descent(double sizePx) const {
  int32_t most = 0;
  for (const auto& face : faces_)
    most = std::max(most, int32_t(std::ceil(-face->metrics().descender * sizePx / face->metrics().unitsPerEm)));
  return most;
}

} // namespace kiln::system
