/*
 * Gives text fields the debug overlay's common look; createTextField makes a new field and passes
 * it through initTextField, so both routes end in the same setup.
 */
#include "corvexa/system/debug/DebuggerUtil.h"

#include "corvexa/system/CvxAssets.h"
#include "lumo/text/TextFormat.h"
#include "runtime/Make.h"

namespace corvexa::system::debug {

std::shared_ptr<lumo::text::TextField> DebuggerUtil::createTextField(double x, double y, uint32_t color, int32_t size) {
  return initTextField(runtime::make<lumo::text::TextField>(), x, y, color, size);
}

std::shared_ptr<lumo::text::TextField> DebuggerUtil::initTextField(const std::shared_ptr<lumo::text::TextField>& textField,
                                                                   double x, double y, uint32_t color, int32_t size) {
  textField->set_x(x);
  textField->set_y(y);
  textField->set_multiline(false);
  textField->set_wordWrap(false);
  textField->set_embedFonts(true);
  textField->set_selectable(false);
  // The format gets only the low 24 bits, because the top byte is applied as alpha below:
  // 0x80FFFFFF gives white text at 128 / 255, about 0.5.
  textField->set_defaultTextFormat(runtime::make<lumo::text::TextFormat>(CvxAssets::FONT_DEBUGGER, size, color & 0xFFFFFFu));
  textField->set_alpha(((color >> 24) & 0xFFu) / 255.0);
  textField->set_autoSize(lumo::text::TextFieldAutoSize::LEFT);
  return textField;
}

} // namespace corvexa::system::debug
