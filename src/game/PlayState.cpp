/*
 * Builds the play screen and drives its rules. A repeating timer launches blocks at gameSpeed,
 * while each update tests them against the hit box and then counts levelRemainder down to the next
 * level. Level-ups raise level and gameSpeed and refresh the scores and ticker; a hit puts level,
 * countdown and speed back through reset. Blocks already launched keep the speed they were given.
 */
#include "game/PlayState.h"

#include <cmath>

#include "corvexa/CvxG.h"
#include "corvexa/effects/CvxFlicker.h"
#include "corvexa/math/CvxRandom.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "game/credits/CreditsState.h"
#include "game/ui/TextButton.h"
#include "game/ui/Volume.h"
#include "lumo/display/BlendMode.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace game {

using corvexa::CvxG;
using corvexa::CvxObject;
using corvexa::util::CvxTimer;

void PlayState::init(int32_t maxSize) {
  CvxState::init(maxSize);
}

void PlayState::create() {
  CvxState::create();
  auto self = sharedAs<PlayState>();

  ozmi = runtime::make<Ozmi>(OZMI_X, OZMI_Y);
  ozmi->set_blend(lumo::display::BlendMode::NORMAL);
  add(ozmi);

  blockGroup = runtime::make<corvexa::group::CvxTypedGroup<Block>>();
  add(blockGroup);

  collider = runtime::make<corvexa::CvxSprite>(HIT_BOX_X, HIT_BOX_Y);
  collider->makeGraphic(HIT_BOX_WIDTH, HIT_BOX_HEIGHT, 0x00000000);
  add(collider);

  bar = runtime::make<Bar>(742, 646);
  bar->set_progress(0);
  add(bar);

  timer = runtime::make<CvxTimer>();
  // The first block comes after 3 seconds; onTimerComplete then chooses each following interval.
  timer->start(3.0, CvxTimer::Callback::bind(self, &PlayState::onTimerComplete), 0);

  currentScore = runtime::make<ScoreText>(20, 20, std::string("CURRENT_SPEED"));
  add(currentScore);

  bestScore = runtime::make<ScoreText>(0, 20, std::string("BEST_SPEED"));
  // Needs the text in place first, since the position is worked out from its width.
  alignBestScore();
  add(bestScore);

  featureText = runtime::make<FeatureText>(440, 850);
  add(featureText);

  auto credits = runtime::make<ui::TextButton>("CREDITS", 40, ui::BasicButton::Callback::bind(self, &PlayState::showCredits));
  credits->set_x(20);
  credits->set_y(970);
  add(credits);

  // The widget starts from the volume the engine loaded from the save data, so a player's
  // choice survives a restart.
  const double buttonWidth = credits->get_width();
  // Left edge and width add up to 960, the middle of the 1920 pixel scene, however wide the
  // credits button is.
  add(runtime::make<ui::Volume>(buttonWidth + 40, 955, 920 - buttonWidth, credits->get_height()));

  CvxG::sound->playMusic(std::string("assets/music/bgm.ogg"), 0.5);
}

void PlayState::update(double elapsed) {
  // The members are updated first, so the overlap test below sees this step's positions.
  CvxState::update(elapsed);
  auto self = sharedAs<PlayState>();
  std::weak_ptr<Ozmi> weakOzmi = ozmi;
  CvxG::overlap(collider, blockGroup, CvxG::OverlapNotify::bind(self, &PlayState::onCollide),
                [weakOzmi](const std::shared_ptr<CvxObject>&, const std::shared_ptr<CvxObject>&) {
                  auto her = weakOzmi.lock();
                  // An overlap reaches onCollide only if this answers true, so a block passing
                  // under her in mid-jump has no effect.
                  return her && her->canHit();
                });

  // Runs after the overlap test: a hit on the step that would have finished a level resets the
  // countdown first, and the level is not gained.
  levelRemainder -= elapsed;
  if (levelRemainder <= 0) {
    level += 1;
    levelRemainder = LEVEL_TIME;  // the step's overshoot is dropped
    // Adds about 132.5 a level: 1024 becomes about 1156.5 at level 1 and 5000 at level 30.
    gameSpeed += SPEED_INCREMENT;
    currentScore->set_value(level);
    if (bestScore->get_value() < level) {
      bestScore->set_value(level);
      alignBestScore();
    }
    updateFeatureText();
  }
  // The bar fills as time runs out: with 2.5 of the 10 seconds left it stands at 0.75.
  bar->set_progress(1 - levelRemainder / LEVEL_TIME);
}

// Has to be called again after each change of the best score, because a longer number widens the
// text.
void PlayState::alignBestScore() { bestScore->set_x(1900 - bestScore->get_width()); }

void PlayState::updateFeatureText() {
  const int32_t set = runtime::toInt(std::floor(level / 10.0));
  // Levels 0 to 9 give set 0, 10 to 19 set 1 and 20 to 29 set 2; from 30 on the ticker stays as it
  // is. The comparison keeps set_set from restarting the lines at every level.
  if (set != featureText->get_set() && set < 3) featureText->set_set(set);
}

void PlayState::onCollide(const std::shared_ptr<CvxObject>&, const std::shared_ptr<CvxObject>&) {
  corvexa::effects::CvxFlicker::flicker(ozmi, 1, 0.04, true, true);
  reset();
}

// Leaves bestScore alone, so the best level outlasts the hit.
void PlayState::reset() {
  level = 0;
  levelRemainder = LEVEL_TIME;
  gameSpeed = START_SPEED;
  currentScore->set_value(0);
}

void PlayState::onTimerComplete(const std::shared_ptr<CvxTimer>& completed) {
  const double t = gameSpeed / 1920;  // a fixed width, not the scene's
  // The next interval is t plus a random number between t and 3. At the starting speed t is about
  // 0.533, which gives roughly 1.07 to 3.53 seconds.
  completed->time = t + CvxG::random->float_(t, 3);
  spawnBlock();
}

void PlayState::spawnBlock() {
  // Blocks that left the scene are killed, so the group reuses them.
  auto block = blockGroup->recycle(runtime::ClassRegistry::of<Block>(), [] { return runtime::make<Block>(); });
  // New and reused blocks alike get their place and speed here.
  block->set(gameSpeed);
}

void PlayState::showCredits() { openSubState(runtime::make<credits::CreditsState>()); }

runtime::ClassValue registerGameClasses() {
  static const runtime::ClassValue playState = [] {
    corvexa::CvxG::initStatics();  // the engine's classes are the bases
    runtime::ClassRegistry::add<Block, corvexa::CvxSprite>("Block");
    runtime::ClassRegistry::add<credits::CreditsState, corvexa::CvxSubState>("credits.CreditsState");
    return runtime::ClassRegistry::add<PlayState, corvexa::CvxState>("PlayState");
  }();
  return playState;
}

} // namespace game
