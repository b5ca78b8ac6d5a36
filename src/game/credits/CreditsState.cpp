#include "game/credits/CreditsState.h"

#include "game/credits/CreditLine.h"
#include "game/ui/InteractionUtils.h"
#include "game/ui/TextButton.h"
#include "game/ui/TextFont.h"
#include "runtime/Make.h"

namespace game::credits {

namespace {
constexpr const char* YT_ICON = "assets/images/yt_icon.png";
constexpr const char* TW_ICON = "assets/images/tw_icon.png";
} // namespace

const std::vector<CreditRow> CreditsState::rows = {
    {"Ozmi Starlane", {{"https://example.org/ozmi/videos", YT_ICON}, {"https://example.org/ozmi/social", TW_ICON}}},
    {"Animations by Pim Arkwright (@pimdraws)", {{"https://example.org/pimdraws", TW_ICON}}},
    {"Music (Glasswire Run) by Tova Lindqvist", {{"https://example.org/music/glasswire-run", YT_ICON}}},
    {"Game by Ren Halloway", {{"https://example.org/renhalloway", TW_ICON}}},
};
// 42 characters, a line feed, 37 characters: the address starts at character 80.
const std::string CreditsState::noticeUrl = "https://example.org/fanwork/";
const std::string CreditsState::notice =
    "Characters are the property of Lumivox Co.\nSee their fan work terms for details " + noticeUrl;

void CreditsState::init() {
  CvxSubState::init(BACKGROUND);
  urlHover = runtime::make<corvexa::text::CvxTextFormat>(HOVER_COLOR);
}

void CreditsState::create() {
  CvxSubState::create();
  auto title = runtime::make<corvexa::text::CvxText>(0, 16, 0, std::string("Credits"));
  title->setFormat(std::string(ui::GAME_FONT), 72, 0xFFFFFFFF);
  title->set_x(960 - title->get_width() * 0.5);
  add(title);

  const double y0 = title->get_height() + 40;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto line = runtime::make<CreditLine>(rows[i].text);
    for (const auto& link : rows[i].links) line->addLink(link.url, link.icon);
    line->set_x(40);
    line->set_y(y0 + 96 * static_cast<double>(i));
    add(line);
  }

  tarvinLink = runtime::make<corvexa::text::CvxText>();
  tarvinLink->setFormat(std::string(ui::GAME_FONT), 48, 0xFFFFFFFF);
  tarvinLink->set_wordWrap(true);
  tarvinLink->set_fieldWidth(1880);
  tarvinLink->set_text(notice);
  tarvinLink->set_x(40);
  tarvinLink->set_y(y0 + 288 + 192);
  add(tarvinLink);

  auto self = sharedAs<CreditsState>();
  auto close = runtime::make<ui::TextButton>("Close", 60, ui::BasicButton::Callback::bind(self, &CreditsState::close));
  close->set_x(1920 - close->get_width() - 20);
  close->set_y(1080 - close->get_height() - 20);
  add(close);
}

void CreditsState::update(double elapsed) {
  CvxSubState::update(elapsed);
  if (!tarvinLink) return;
  const ui::Interaction interaction = ui::InteractionUtils::wasClicked(tarvinLink->getHitbox());
  if (interaction == ui::Interaction::OVER && !tarvinLinkHover) {
    tarvinLink->addFormat(urlHover, URL_START, URL_END);
    tarvinLinkHover = true;
  }
  if (interaction == ui::Interaction::CLICK) CreditLine::openUrl(noticeUrl);
  if (interaction == ui::Interaction::NONE && tarvinLinkHover) {
    tarvinLink->removeFormat(urlHover);
    tarvinLinkHover = false;
  }
}

} // namespace game::credits
