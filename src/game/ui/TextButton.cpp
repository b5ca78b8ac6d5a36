/*
 * Builds the text and hands it to Button as its sprite.
 */
#include "game/ui/TextButton.h"

#include "game/ui/TextFont.h"

namespace game::ui {

void TextButton::init(const std::string& text, int32_t size, const Callback& callback) {
  txt = runtime::make<corvexa::text::CvxText>(0, 0, 0, text, size);
  // Set before Button::init, which measures the text.
  txt->setFormat(std::string(GAME_FONT), size);
  Button::init(txt, callback, true);
}

} // namespace game::ui
