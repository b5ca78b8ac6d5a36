#pragma once
// A label, ": " and a number in the game's font, as one placeable group; its width is the text's.
#include <optional>
#include <string>

#include "corvexa/group/CvxTypedSpriteGroup.h"
#include "corvexa/text/CvxText.h"

namespace game {

class ScoreText : public corvexa::group::CvxTypedSpriteGroup<corvexa::CvxSprite> {
  friend runtime::Access;

protected:
  ScoreText() = default;

public:
  static constexpr int32_t SIZE = 54;

  std::optional<std::string> label;  // none shows as "null"
  std::shared_ptr<corvexa::text::CvxText> labelText;

  void init(double x, double y, std::optional<std::string> label);

  int32_t get_value() const { return value_; }
  int32_t set_value(int32_t value);

private:
  int32_t value_ = 0;
};

} // namespace game
