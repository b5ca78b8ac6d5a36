#pragma once
// An outlined button whose sprite is a text in the game's font, sized to the text.
#include <string>

#include "corvexa/text/CvxText.h"
#include "game/ui/Button.h"

namespace game::ui {

class TextButton : public Button {
  friend runtime::Access;

protected:
  TextButton() = default;

public:
  std::shared_ptr<corvexa::text::CvxText> txt;  // the same object as spr

  void init(const std::string& text, int32_t size, const Callback& callback);
};

} // namespace game::ui
