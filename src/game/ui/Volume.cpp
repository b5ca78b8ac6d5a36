#include "game/ui/Volume.h"

#include <algorithm>
#include <cmath>

#include "corvexa/CvxG.h"
#include "corvexa/math/CvxMath.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "corvexa/util/CvxSave.h"
#include "game/ui/InteractionUtils.h"
#include "runtime/Number.h"

namespace game::ui {

using corvexa::CvxG;
using corvexa::CvxSprite;

namespace {
int32_t rounded(double value) { return runtime::toInt(std::floor(value + 0.5)); }
} // namespace

void Volume::init(double x, double y, double width, double height) {
  CvxTypedSpriteGroup::init(x, y, 0);
  auto iconSprite = runtime::make<CvxSprite>(0, 0);
  iconSprite->loadGraphic(std::string(IMAGE), true, 80, 80);
  const double k = height / iconSprite->get_height();
  iconSprite->scale->set(k, k);
  iconSprite->updateHitbox();
  icon = runtime::make<ToggleButton>(iconSprite, ToggleButton::ToggleCallback::bind(sharedAs<Volume>(), &Volume::onMuteToggle),
                                     false);
  add(icon);

  const int32_t barHeight = rounded(height / 6);
  track = runtime::make<CvxSprite>(0, 0);
  track->makeGraphic(rounded(width - icon->get_width()), barHeight);
  track->updateHitbox();
  track->set_height(height);  // the whole height answers the pointer; the bar is drawn centred in it
  track->offset->set_y((height - barHeight) * -0.5);
  track->set_x(icon->get_width());
  track->set_y(height * 0.25);
  add(track);

  const int32_t ballSize = rounded(height * 0.5);
  ball = runtime::make<CvxSprite>(icon->get_width(), height * 0.5);
  ball->makeGraphic(ballSize, ballSize);
  ball->updateHitbox();
  add(ball);

  icon->set_checked(CvxG::sound->muted);
  setVolume(startVolume());
}

void Volume::setVolume(double value) {
  placeBall(value);
  CvxG::sound->set_volume(value);
}

void Volume::placeBall(double value) {
  ball->set_x(track->get_x() + track->get_width() * value - ball->get_width() * 0.5);
}

void Volume::onMuteToggle(bool checked) {
  CvxG::sound->muted = checked;
  CvxG::sound->saveChoice();
}

void Volume::update(double elapsed) {
  if (icon->get_checked() != CvxG::sound->muted) icon->set_checked(CvxG::sound->muted);
  CvxTypedSpriteGroup::update(elapsed);
  if (InteractionUtils::isHeld()) {
    followPointer();
  } else if (dragged) {
    dragged = false;
    CvxG::sound->saveChoice();  // once the button is up, not on every step of a drag
  }
  // The hot keys and the saved settings change the volume too.
  placeBall(CvxG::sound->get_volume());
}

void Volume::followPointer() {
  auto point = InteractionUtils::clickPoint();
  auto hitbox = track->getHitbox();
  const bool inside = corvexa::math::CvxMath::pointInCvxRect(point->x, point->y, hitbox);
  const double along = std::clamp(point->x - track->get_x(), 0.0, track->get_width());
  corvexa::util::CvxDestroyUtil::put(hitbox);
  corvexa::util::CvxDestroyUtil::put(point);
  if (!inside) return;
  CvxG::sound->set_volume(along / track->get_width());
  dragged = true;
}

// A saved volume that is no number has been replaced by the engine already, with a line that
// names the value it used (SoundFrontEnd::fallbackVolume, which the game sets to FIRST_VOLUME).
double Volume::startVolume() {
  const auto record = CvxG::save ? CvxG::save->data : nullptr;
  const runtime::Dyn saved = record ? record->get("volume") : runtime::Dyn();
  return saved.isNull() ? FIRST_VOLUME : CvxG::sound->get_volume();
}

} // namespace game::ui
