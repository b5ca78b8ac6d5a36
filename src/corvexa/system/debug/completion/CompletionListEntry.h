#pragma once
// One 150 × 20 row of the completion list: a background that highlights when selected, and a
// label cut to 150 pixels.
#include <memory>
#include <string>

#include "lumo/display/Bitmap.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Sprite.h"
#include "lumo/text/TextField.h"

namespace corvexa::system::debug::completion {

class CompletionListEntry : public lumo::display::Sprite {
  friend runtime::Access;

protected:
  CompletionListEntry() = default;

public:
  static inline std::shared_ptr<lumo::display::BitmapData> normalBitmapData;  // shared by every row
  static inline std::shared_ptr<lumo::display::BitmapData> highlightBitmapData;

  std::shared_ptr<lumo::display::Bitmap> background;
  std::shared_ptr<lumo::text::TextField> label;

  void init();
  void setItem(const std::string& item);
  bool get_selected() const { return selected; }
  bool set_selected(bool value);
  static void initBitmapDatas();

private:
  bool selected = false;
};

} // namespace corvexa::system::debug::completion
