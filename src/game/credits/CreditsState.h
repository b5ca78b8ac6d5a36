#pragma once
// The credits, opened over the frozen play screen on a translucent black: a title, four rows (our
// own pictures and music, then each font with its authors, licence and a link icon to its home
// page), the notice about the fonts' licences whose address turns red under the pointer and
// opens when clicked, and a "Close" button in the bottom-right corner.
#include <memory>
#include <string>

#include "corvexa/CvxSubState.h"
#include "corvexa/text/CvxText.h"
#include "corvexa/text/CvxTextFormat.h"
#include "runtime/Array.h"

namespace game::credits {

struct CreditLink {
  std::string url;
  std::string icon;
};

struct CreditRow {
  std::string text;
  std::vector<CreditLink> links;
};

class CreditsState : public corvexa::CvxSubState {
  friend runtime::Access;

protected:
  CreditsState() = default;

public:
  static constexpr uint32_t BACKGROUND = 0xBE000000;
  static constexpr uint32_t HOVER_COLOR = 0xFFFF0000;

  static const std::vector<CreditRow> rows;  // a row without links shows no icon
  static const std::string notice;
  static const std::string noticeUrl;
  // Where the address lies in the notice, in UTF-16 units: the highlight covers it.
  static const int32_t urlStart;
  static const int32_t urlEnd;

  std::shared_ptr<corvexa::text::CvxText> tarvinLink;  // the notice
  bool tarvinLinkHover = false;
  corvexa::text::CvxTextFormat::Ptr urlHover;

  void init();
  void create() override;
  void update(double elapsed) override;
};

} // namespace game::credits
