#pragma once
// A font that texts can ask for by name once its class is registered. Unknown names and fonts
// without a readable face fall back to DEFAULT_FONT, which is always built in.
#include <memory>
#include <string>

#include "runtime/ClassRegistry.h"
#include "runtime/Object.h"

namespace backend::freetype {
class FontFace;
}
namespace kiln::text {
class Font;
}

namespace lumo::text {

class Font : public runtime::Object {
  friend runtime::Access;

protected:
  Font() = default;

public:
  static constexpr const char* DEFAULT_FONT = "Pocket Pixel Small";

  const std::string& get_fontName() const { return fontName_; }  // family name texts ask for

  // Builds an instance of the class and registers it under its font name; the latest
  // registration of a name wins.
  static void registerFont(runtime::ClassValue fontClass);

  // State below is read by tests and friends; not part of the interface.
  // Platform side.
  // Takes over the decoded font's name and face.
  void _fromKilnFont(const std::shared_ptr<kiln::text::Font>& font);
  const std::shared_ptr<backend::freetype::FontFace>& _face() const { return face_; }
  // The face for a name: the registered font's, else DEFAULT_FONT's (one line on standard error
  // the first time a name falls back). Null only when not even the built-in font can be read.
  static std::shared_ptr<backend::freetype::FontFace> _faceFor(const std::string& name);
  // Forgets every registration (tests).
  static void _clearRegistered();

protected:
  std::string fontName_;
  std::shared_ptr<backend::freetype::FontFace> face_;
};

} // namespace lumo::text
