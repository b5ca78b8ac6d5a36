#pragma once
// The credits, opened over the frozen play screen on a translucent black: a title, four rows with
// link icons, the notice about the characters' owner whose address turns red under the pointer
// and opens when clicked, and a "Close" button in the bottom-right corner.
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
  // The notice's address starts at this character; the highlight covers it.
  static constexpr int32_t URL_START = 80;
  static constexpr int32_t URL_END = 110;

  static const std::vector<CreditRow> rows;
  static const std::string notice;
  static const std::string noticeUrl;

  std::shared_ptr<corvexa::text::CvxText> tarvinLink;  // the notice
  bool tarvinLinkHover = false;
  corvexa::text::CvxTextFormat::Ptr urlHover;

  void init();
  void create() override;
  void update(double elapsed) override;
};

} // namespace game::credits
