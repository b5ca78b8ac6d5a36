/*
 * Builds the credits from the rows table and makes one address inside the notice behave like a
 * link. The address's range is computed once from the notice itself, and update applies or removes
 * the hover format over it as the pointer comes and goes. tarvinLinkHover remembers whether the
 * format is on.
 */
#include "game/credits/CreditsState.h"

#include "game/credits/CreditLine.h"
#include "game/ui/InteractionUtils.h"
#include "game/ui/TextButton.h"
#include "game/ui/TextFont.h"
#include "runtime/Make.h"
#include "runtime/Utf16.h"

namespace game::credits {

namespace {
constexpr const char* WEB_ICON = "assets/images/web_icon.png";
} // namespace

// The fonts' authors and licences as their Debian packages' copyright files give them; the
// addresses are the home pages the packages name. Our own pictures and music have no page.
const std::vector<CreditRow> CreditsState::rows = {
    {"Pictures and music: Ozmira's own, made by its programs in tools/", {}},
    {"IBM 3270 font by Ricardo Banffy, Paul Mattes et al.: BSD-3 or OFL",
     {{"https://github.com/rbanffy/3270font", WEB_ICON}}},
    {"Atari Small font by Thomas A. Fine, G\u00fcrkan Myczko: free with notice",
     {{"http://www.aiei.ch/atari/", WEB_ICON}}},
    {"Quicksand font by The Quicksand Project Authors: SIL OFL 1.1",
     {{"https://fonts.google.com/specimen/Quicksand", WEB_ICON}}},
};
// The address the IBM 3270 font's own licence record gives for the Open Font License.
const std::string CreditsState::noticeUrl = "https://scripts.sil.org/OFL";
// The order of these definitions matters: notice is built from noticeUrl, and the two positions
// below are computed from both, so each must come after what it uses.
const std::string CreditsState::notice =
    "The fonts' licences ship with them, in assets/fonts/ beside the game.\n"
    "The SIL Open Font License explained: " +
    noticeUrl;
const int32_t CreditsState::urlStart = runtime::utf16::indexOf(notice, noticeUrl);
// One past the address's last unit; as the address closes the notice, this is also the notice's
// length.
const int32_t CreditsState::urlEnd = urlStart + runtime::utf16::length(noticeUrl);

void CreditsState::init() {
  CvxSubState::init(BACKGROUND);
  // Made once and kept, because update must hand removeFormat the same format object it gave to
  // addFormat.
  urlHover = runtime::make<corvexa::text::CvxTextFormat>(HOVER_COLOR);
}

void CreditsState::create() {
  CvxSubState::create();
  auto title = runtime::make<corvexa::text::CvxText>(0, 16, 0, std::string("Credits"));
  title->setFormat(std::string(ui::GAME_FONT), 72, 0xFFFFFFFF);
  // Centres the title on the 1920 pixel wide scene; the width is known only once the format is
  // set.
  title->set_x(960 - title->get_width() * 0.5);
  add(title);

  const double y0 = title->get_height() + 40;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto line = runtime::make<CreditLine>(rows[i].text);
    for (const auto& link : rows[i].links) line->addLink(link.url, link.icon);
    line->set_x(40);
    // Rows are 96 pixels apart, so the fourth starts at y0 + 288.
    line->set_y(y0 + 96 * static_cast<double>(i));
    add(line);
  }

  tarvinLink = runtime::make<corvexa::text::CvxText>();
  tarvinLink->setFormat(std::string(ui::GAME_FONT), 48, 0xFFFFFFFF);
  tarvinLink->set_wordWrap(true);
  // The scene's width less a margin of 40 on either side.
  tarvinLink->set_fieldWidth(1880);
  tarvinLink->set_text(notice);
  tarvinLink->set_x(40);
  // Starts 192 pixels, two row steps, below the top of the fourth row; a fifth row would take up
  // part of that gap.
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
  // The notice is null until create has made it.
  if (!tarvinLink) return;
  const ui::Interaction interaction = ui::InteractionUtils::wasClicked(tarvinLink->getHitbox());
  // The flag lets the format be added once on entry, not again at every step the pointer stays
  // there.
  if (interaction == ui::Interaction::OVER && !tarvinLinkHover) {
    tarvinLink->addFormat(urlHover, urlStart, urlEnd);
    tarvinLinkHover = true;
  }
  // A click leaves the highlight as it is; only NONE takes it away.
  if (interaction == ui::Interaction::CLICK) CreditLine::openUrl(noticeUrl);
  if (interaction == ui::Interaction::NONE && tarvinLinkHover) {
    tarvinLink->removeFormat(urlHover);
    tarvinLinkHover = false;
  }
}

} // namespace game::credits
