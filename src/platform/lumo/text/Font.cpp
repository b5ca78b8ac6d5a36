/*
 * Keeps one map from font name to Font instance for the whole program and answers face lookups
 * from it. registerFont fills the map; _faceFor tries the named font, then whatever is registered
 * as DEFAULT_FONT, then the built-in font made directly from its resource. A font whose face is
 * null counts as not found and the search goes on.
 */
#include "lumo/text/Font.h"

#include <map>
#include <set>

#include "kiln/text/Font.h"
#include "lumo/text/EmbeddedFonts.h"
#include "runtime/Make.h"
#include "runtime/Warning.h"

namespace lumo::text {

namespace {

std::map<std::string, std::shared_ptr<Font>>& registered() {
  static std::map<std::string, std::shared_ptr<Font>> fonts;
  return fonts;
}

// The default font straight from the resource table, for when nobody registered it.
std::shared_ptr<backend::freetype::FontFace> builtInFace() {
  static std::shared_ptr<Font> font;
  static bool reported = false;
  if (!font || !font->_face()) font = runtime::make<PocketPixelFont>();  // the table may come later
  if (!font->_face() && !reported) {
    reported = true;
    runtime::warn(runtime::WarningArea::LumoText, std::string("the built-in font \"") + Font::DEFAULT_FONT +
                                  "\" cannot be read; texts draw no glyphs");
  }
  return font->_face();
}

} // namespace

void Font::registerFont(runtime::ClassValue fontClass) {
  std::shared_ptr<Font> font = fontClass ? fontClass->createAs<Font>() : nullptr;
  if (!font) {
    runtime::warn(runtime::WarningArea::LumoText,
                  "not registering " + (fontClass ? fontClass->name : std::string("null")) + ": it is no font class");
    return;
  }
  // An instance without a face is stored too and replaces an earlier one of that name; _faceFor
  // then passes over it.
  registered()[font->fontName_] = font;
}

void Font::_fromKilnFont(const std::shared_ptr<kiln::text::Font>& font) {
  // A null font leaves name and face as they were.
  if (!font) return;
  fontName_ = font->name;
  face_ = font->_face();
}

std::shared_ptr<backend::freetype::FontFace> Font::_faceFor(const std::string& name) {
  auto found = registered().find(name);
  if (found != registered().end() && found->second->face_) return found->second->face_;
  // A request for DEFAULT_FONT itself has just failed the same map lookup, so it goes on to the
  // built-in font without this warning.
  if (name != DEFAULT_FONT) {
    static std::set<std::string> reported;
    if (reported.insert(name).second)
      runtime::warn(runtime::WarningArea::LumoText, "no readable font \"" + name + "\"; using \"" + DEFAULT_FONT + "\"");
    auto fallback = registered().find(DEFAULT_FONT);
    if (fallback != registered().end() && fallback->second->face_) return fallback->second->face_;
  }
  return builtInFace();
}

void Font::_clearRegistered() { registered().clear(); }

} // namespace lumo::text
