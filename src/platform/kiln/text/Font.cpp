/*
 * Loads a font from a path or from bytes, both ways ending in adopt, which either takes the face
 * and copies its metrics or warns.
 */
#include "kiln/text/Font.h"

#include "backend/freetype/FontFace.h"
#include "kiln/system/files/ShownPath.h"
#include "kiln/utils/AssetManifest.h"
#include "runtime/Warning.h"

namespace kiln::text {

void Font::init(const std::string& name, const std::string& fontPath) {
  Object::init();
  this->name = name;
  _fontPath = fontPath;
  if (fontPath.empty()) return;
  auto bytes = std::make_shared<runtime::Bytes>();
  std::string reason;
  const std::string shown = system::files::shownPath(fontPath);
  if (!utils::readWholeFile(fontPath, utils::AssetManifest::maxFileBytes("FONT"), *bytes, reason)) {
    adopt(nullptr, shown, "cannot open " + shown + " (" + reason + ")");
    return;
  }
  // adopt takes the reason by reference, so it sees what fromBytes writes there whichever argument
  // is evaluated first.
  adopt(backend::freetype::FontFace::fromBytes(std::move(bytes), &reason), shown, reason);
}

bool Font::_fromBytes(const std::shared_ptr<runtime::Bytes>& bytes) {
  std::string reason;
  adopt(backend::freetype::FontFace::fromBytes(bytes, &reason), name.empty() ? "font bytes" : name, reason);
  return face_ != nullptr;
}

void Font::adopt(std::shared_ptr<backend::freetype::FontFace> face, const std::string& source,
                 const std::string& reason) {
  // Without a face nothing but the warning happens: the metrics and the name stay as they were.
  if (!face) {
    runtime::warn(runtime::WarningArea::KilnText, "cannot load " + source + ": " + reason);
    return;
  }
  face_ = std::move(face);
  const backend::freetype::FaceMetrics& m = face_->metrics();
  numGlyphs = m.numGlyphs;
  unitsPerEm = m.unitsPerEm;
  ascender = m.ascender;
  descender = m.descender;
  height = m.height;
  underlinePosition = m.underlinePosition;
  underlineThickness = m.underlineThickness;
  // A name that is already set wins; otherwise the face's full name is taken, or its family name
  // when that is empty too.
  if (name.empty()) name = face_->fullName().empty() ? face_->familyName() : face_->fullName();
}

} // namespace kiln::text
