#pragma once
// The ticker: short status lines typed one character at a time behind a fixed ">>" prompt, the
// next line every 6 seconds, from one of three sets of lines.
#include <memory>
#include <string>

#include "corvexa/addons/text/CvxTypeText.h"
#include "corvexa/group/CvxTypedSpriteGroup.h"
#include "corvexa/text/CvxText.h"
#include "runtime/Array.h"

namespace game {

class FeatureText : public corvexa::group::CvxTypedSpriteGroup<corvexa::CvxSprite> {
  friend runtime::Access;

protected:
  FeatureText() = default;

public:
  static constexpr int32_t SIZE = 75;
  static constexpr double LINE_TIME = 6.0;
  static constexpr double TYPE_DELAY = 0.1;

  // The line sets; a set number without a set reads as a set with no lines.
  static const runtime::Array<runtime::Array<std::string>> values;

  std::shared_ptr<corvexa::text::CvxText> caret;
  std::shared_ptr<corvexa::addons::text::CvxTypeText> text;
  int32_t line = 0;
  double lineTime = LINE_TIME;

  void init(double x, double y);
  void update(double elapsed) override;

  int32_t get_set() const { return set_; }
  // The next line shown is line 1 of the new set; the current one stays until its time is up.
  int32_t set_set(int32_t value);

private:
  int32_t set_ = 0;
};

} // namespace game
