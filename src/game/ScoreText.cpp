/*
 * Rebuilds the whole text on each set_value, so the width can change with the number and an owner
 * aligning by it must align again.
 */
#include "game/ScoreText.h"

#include "game/ui/TextFont.h"

namespace game {

void ScoreText::init(double x, double y, std::optional<std::string> label) {
  CvxTypedSpriteGroup::init(x, y, 0);
  this->label = std::move(label);
  labelText = runtime::make<corvexa::text::CvxText>();
  labelText->setFormat(std::string(ui::GAME_FONT), SIZE, 0xFFFFFFFF);
  add(labelText);
  // Comes last, as it writes into labelText using the stored label.
  set_value(0);
}

int32_t ScoreText::set_value(int32_t value) {
  labelText->set_text(label.value_or("null") + ": " + std::to_string(value));
  value_ = value;
  return value;
}

} // namespace game
