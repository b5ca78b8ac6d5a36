/*
 * There are no listeners: each update polls InteractionUtils with the group's hitbox and acts on
 * the answer.
 */
#include "game/ui/BasicButton.h"

#include "game/ui/InteractionUtils.h"

namespace game::ui {

void BasicButton::init(const std::shared_ptr<corvexa::CvxSprite>& spr, const Callback& callback) {
  CvxTypedSpriteGroup::init(0, 0, 0);
  this->callback = callback;
  this->spr = spr;
  add(spr);
}

void BasicButton::update(double elapsed) {
  CvxTypedSpriteGroup::update(elapsed);
  const Interaction interaction = InteractionUtils::wasClicked(getHitbox());
  // The step of the release answers CLICK, not OVER, so the button dims to 0.8 for it.
  set_alpha(interaction == Interaction::OVER ? 1.0 : 0.8);
  if (interaction == Interaction::CLICK) callback();
}

} // namespace game::ui
