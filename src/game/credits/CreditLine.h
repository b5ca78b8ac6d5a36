#pragma once
// One row of the credits: a text, then link icons 48 pixels high, 50 pixels apart.
#include <memory>
#include <string>

#include "corvexa/CvxSprite.h"
#include "corvexa/group/CvxTypedSpriteGroup.h"
#include "corvexa/text/CvxText.h"

namespace game::credits {

class CreditLine : public corvexa::group::CvxTypedSpriteGroup<corvexa::CvxSprite> {
public:
  static constexpr int32_t SIZE = 48;
  static constexpr double GAP = 50;

  std::shared_ptr<corvexa::text::CvxText> text;
  double xAcc = 0;  // where the next icon goes, from the row's left edge

  void init(const std::string& text);

  // An icon (an image asset id) that opens url in the browser when clicked.
  void addLink(const std::string& url, const std::string& icon);

  // The address in the system's browser.
  static void openUrl(const std::string& url);
};

} // namespace game::credits
