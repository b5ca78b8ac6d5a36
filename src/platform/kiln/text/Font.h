#pragma once
// A decoded font: its name, metrics and the back end's face. A font whose file or bytes cannot be
// read keeps no face; that is reported in one line on standard error.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Object.h"
#include "runtime/Resource.h"

namespace backend::freetype {
class FontFace;
}

namespace kiln::text {

class Font : public runtime::Object {
  friend runtime::Access;

protected:
  Font() = default;

public:
  // With a path the file is loaded at once and the given name kept; with neither, nothing loads.
  void init(const std::string& name = "", const std::string& fontPath = "");

  std::string name;
  int32_t numGlyphs = 0;
  int32_t unitsPerEm = 0;
  int32_t ascender = 0;
  int32_t descender = 0;
  int32_t height = 0;
  int32_t underlinePosition = 0;
  int32_t underlineThickness = 0;

  // State below is read by tests and friends; not part of the interface.
  std::string _fontPath;

  // Decodes the bytes (kept alive by the face). An empty name becomes the name table's full name.
  bool _fromBytes(const std::shared_ptr<runtime::Bytes>& bytes);
  const std::shared_ptr<backend::freetype::FontFace>& _face() const { return face_; }

private:
  void adopt(std::shared_ptr<backend::freetype::FontFace> face, const std::string& source, const std::string& reason);

  std::shared_ptr<backend::freetype::FontFace> face_;
};

} // namespace kiln::text
