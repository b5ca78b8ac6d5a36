/*
 * Lays out a row from left to right: init places the text, and each addLink puts a button at xAcc
 * and moves xAcc past it.
 */
#include "game/credits/CreditLine.h"

#include "game/ui/BasicButton.h"
#include "game/ui/TextFont.h"
#include "lumo/Lib.h"
#include "lumo/net/URLRequest.h"
#include "runtime/Make.h"

namespace game::credits {

void CreditLine::init(const std::string& value) {
  CvxTypedSpriteGroup::init(0, 0, 0);
  text = runtime::make<corvexa::text::CvxText>();
  text->setFormat(std::string(ui::GAME_FONT), SIZE, 0xFFFFFFFF);
  text->set_text(value);
  add(text);
  xAcc = text->get_width() + GAP;
}

void CreditLine::addLink(const std::string& url, const std::string& icon) {
  auto picture = runtime::make<corvexa::CvxSprite>(0, 0, icon);
  const double factor = SIZE / picture->get_height();
  picture->scale->set(factor, factor);
  // Brings the hitbox to the scaled size, which the button's width and so the next icon's place
  // depend on.
  picture->updateHitbox();
  // Captures url by copy, since the click comes long after addLink has returned.
  auto button = runtime::make<ui::BasicButton>(picture, [url] { openUrl(url); });
  button->set_x(xAcc);
  button->set_y(12);
  add(button);
  xAcc = xAcc + button->get_width() + GAP;
}

void CreditLine::openUrl(const std::string& url) {
  lumo::Lib::getURL(runtime::make<lumo::net::URLRequest>(url), "_blank");
}

} // namespace game::credits
