#pragma once
// How every text of the debug overlay is set up: one line, not selectable, in the debugger
// font, with the colour's top byte as the field's opacity.
#include <cstdint>
#include <memory>

#include "lumo/display/BitmapData.h"
#include "lumo/text/TextField.h"

namespace corvexa::system::debug {

class DebuggerUtil {
public:
  // color is 0xAARRGGBB.
  static std::shared_ptr<lumo::text::TextField> createTextField(double x = 0, double y = 0, uint32_t color = 0xFFFFFFFF,
                                                                int32_t size = 12);
  // Sets up the given field and answers it.
  static std::shared_ptr<lumo::text::TextField> initTextField(const std::shared_ptr<lumo::text::TextField>& textField,
                                                              double x = 0, double y = 0, uint32_t color = 0xFFFFFFFF,
                                                              int32_t size = 12);
  static std::shared_ptr<lumo::display::BitmapData> fixSize(const std::shared_ptr<lumo::display::BitmapData>& bitmapData) {
    return bitmapData;
  }
};

} // namespace corvexa::system::debug
