#pragma once
// The fonts a small window's text (the fatal error's box) is laid out in by Pango: a font the
// program carries first, then the system's fonts through fontconfig, in its order for a text in
// that font's weight and style. Every font fontconfig offers for a character is tried: one that
// cannot be opened (a stale cache's, an unreadable or broken file) is left out of the choice, so a
// later font that has the character draws it. The fonts for one configuration are made once a
// process and shared by every box.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backend/pango/UnopenableFonts.h"
#include "render/BoxText.h"

namespace backend::pango {

class BoxFonts final : public render::BoxTextFonts {
public:
  // The own font (TrueType bytes) under `family`, at an em size of sizePx pixels; `text` is what
  // will be drawn (the characters whose fonts are tried), in `language` ("ja_JP"; empty: Pango's
  // default). Null when the own font cannot be given to fontconfig or fontconfig has no
  // configuration.
  static std::shared_ptr<const BoxFonts> make(const std::vector<uint8_t>& ownFont, const std::string& family,
                                              double sizePx, const std::string& language, std::string_view text);
  ~BoxFonts() override;
  BoxFonts(const BoxFonts&) = delete;
  BoxFonts& operator=(const BoxFonts&) = delete;

  std::unique_ptr<render::BoxTextLayout> layout(std::string text) const override;  // a TextLayout

  // State below is read by tests and friends; not part of the interface.
  struct Native;  // fontconfig's configuration, Pango's font map and context, the font asked for
  const Native& _native() const { return *native_; }

private:
  BoxFonts();
  static std::shared_ptr<const BoxFonts> madeFor(const std::string& ownFile, const std::string& family, double sizePx,
                                                 const std::string& language, const std::set<FontFace>& leftOut);
  std::unique_ptr<Native> native_;
};

} // namespace backend::pango
