#pragma once
// A text laid out by Pango in a BoxFonts' fonts: in bidirectional order and shaped (a name in
// Hebrew reads right to left within a Latin line, Arabic letters join), broken into lines at a
// width (inside a word with no hyphen added), and where it must fit a height its middle gives
// way to "…" so both its ends show. A character no font has is drawn as U+FFFD rather than the
// font's box of hex digits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/BoxText.h"

namespace backend::pango {

class BoxFonts;

class TextLayout final : public render::BoxTextLayout {
public:
  // `text` is UTF-8 without NUL, laid out well-formed (a lone half of a surrogate pair, or a
  // byte that starts no character, as U+FFFD); its line ends start new paragraphs.
  TextLayout(const BoxFonts& fonts, std::string text);
  ~TextLayout() override;
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // What render::BoxTextLayout says of each.
  void wrapTo(int32_t width) override;
  void keepWithin(int32_t height) override;
  void endWithin(int32_t width) override;
  int32_t width() const override;
  int32_t height() const override;
  std::vector<Line> lines() const override;
  bool givesWay() const override;
  const std::vector<char32_t>& missing() const override { return missing_; }
  const std::string& text() const override { return text_; }

  // State below is read by tests and friends; not part of the interface.
  struct Face {
    std::string family;
    int32_t weight = 0;  // as in OpenType, 400 regular
    bool upright = true;
  };
  // The font of the run that draws the text's byte (an empty family where none does).
  Face _faceAt(size_t byte) const;
  // The bidirectional level the text's byte is laid out at (0 left to right in no embedding);
  // -1 where no run draws it.
  int _levelAt(size_t byte) const;
  struct Native;
  const Native& _native() const { return *native_; }

private:
  void replaceMissing();

  std::unique_ptr<Native> native_;
  std::string text_;
  std::vector<char32_t> missing_;
};

} // namespace backend::pango
