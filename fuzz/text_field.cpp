// A text field with flags, box, formats and ranges from the input and the rest as its text:
// laid out and drawn into its box's bitmap. Whatever the bytes, the units the text is read as
// read alike once written out again, a cut at any unit keeps that many, and what a library or
// the engine from outside is given of it is well-formed UTF-8.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "lumo/errors/RangeError.h"
#include "lumo/text/Font.h"
#include "lumo/text/TextField.h"
#include "lumo/text/TextFieldAutoSize.h"
#include "lumo/text/TextFormat.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Make.h"
#include "runtime/Utf16.h"
#include "runtime/Warning.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  resources::registerEmbeddedResources();
  runtime::setWarningSink([](std::string_view, std::string_view) {});
  return 0;
}

namespace {
void checkUnits(const std::string& text, int32_t cut) {
  namespace utf16 = runtime::utf16;
  const std::u16string units = utf16::fromUtf8(text);
  if (utf16::fromUtf8(utf16::toUtf8(units)) != units || utf16::length(text) != static_cast<int32_t>(units.size()))
    std::abort();
  const int32_t kept = std::clamp<int32_t>(cut, 0, static_cast<int32_t>(units.size()));
  if (utf16::length(utf16::substring(text, 0, cut)) != kept) std::abort();
  if (!utf16::isWellFormedUtf8(utf16::toWellFormedUtf8(text)) || !utf16::isWellFormedUtf8(utf16::fromOutside(text)))
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  auto field = runtime::make<lumo::text::TextField>();
  field->set_multiline(input.flag());
  field->set_wordWrap(input.flag());
  if (input.flag()) field->set_autoSize(lumo::text::TextFieldAutoSize::LEFT);
  field->set_width(input.take<int16_t>() / 16.0);
  field->set_height(input.take<int16_t>() / 16.0);
  auto format = runtime::make<lumo::text::TextFormat>();
  if (input.flag()) format->font = lumo::text::Font::DEFAULT_FONT;
  format->size = input.take<uint8_t>() / 2.0;
  format->leading = input.take<int32_t>();
  format->align = input.take<uint8_t>() % 5;
  format->bold = input.flag();
  format->italic = input.flag();
  field->set_defaultTextFormat(format);
  const int32_t begin = input.take<int32_t>();
  const int32_t end = input.take<int32_t>();
  auto ranged = runtime::make<lumo::text::TextFormat>();
  ranged->size = input.take<uint8_t>();
  ranged->leading = input.take<int32_t>();
  const std::string text = input.rest();
  field->set_text(text);
  checkUnits(text, begin);
  try {
    field->setTextFormat(ranged, begin, end);
  } catch (const lumo::errors::RangeError&) {
  }
  field->get_textWidth();
  field->get_numLines();
  if (field->get_width() * field->get_height() <= 1e6) field->_image();  // pixels cost time, not coverage
  return 0;
}
