#pragma once
// The game's one screen: the running character, the blocks that slide at her, the level bar, the
// current and best speed level, the ticker, the credits button and the volume widget. Every ten
// seconds survived raise the speed level; a block that reaches her while she can be hit resets
// the run to level 0. There is no game over.
#include <cstdint>
#include <memory>

#include "corvexa/CvxSprite.h"
#include "corvexa/CvxState.h"
#include "corvexa/group/CvxTypedGroup.h"
#include "corvexa/util/CvxTimer.h"
#include "game/Bar.h"
#include "game/Block.h"
#include "game/FeatureText.h"
#include "game/Ozmi.h"
#include "game/ScoreText.h"

namespace game {

class PlayState : public corvexa::CvxState {
  friend runtime::Access;

protected:
  PlayState() = default;

public:
  static constexpr double START_SPEED = 1024.0;
  static constexpr double MAX_SPEED = 5000.0;
  static constexpr double LEVEL_TIME = 10.0;
  static constexpr int32_t LEVELS = 30;
  static constexpr double SPEED_INCREMENT = (MAX_SPEED - START_SPEED) / LEVELS;  // not a cap: speed keeps rising
  // Where she stands, and the invisible hit box over her legs that a block must overlap, in scene
  // pixels; her sheet is drawn to reach the box's front edge.
  static constexpr double OZMI_X = 818;
  static constexpr double OZMI_Y = 29;
  static constexpr double HIT_BOX_X = 941;
  static constexpr double HIT_BOX_Y = 410;
  static constexpr int32_t HIT_BOX_WIDTH = 48;
  static constexpr int32_t HIT_BOX_HEIGHT = 128;

  std::shared_ptr<Ozmi> ozmi;
  std::shared_ptr<corvexa::group::CvxTypedGroup<Block>> blockGroup;
  std::shared_ptr<Bar> bar;
  int32_t level = 0;                 // also the score
  double levelRemainder = LEVEL_TIME;  // seconds to the next level-up
  double gameSpeed = START_SPEED;      // of the next block, pixels per second
  std::shared_ptr<corvexa::util::CvxTimer> timer;  // spawns blocks; in the global timer manager
  std::shared_ptr<corvexa::CvxSprite> collider;    // the invisible hitbox over her legs
  std::shared_ptr<ScoreText> currentScore;
  std::shared_ptr<ScoreText> bestScore;  // the best level of this run of the program
  std::shared_ptr<FeatureText> featureText;

  void init(int32_t maxSize = 0);

  void update(double elapsed) override;
  void create() override;

  void reset();
  void spawnBlock();
  void onTimerComplete(const std::shared_ptr<corvexa::util::CvxTimer>& timer);
  void onCollide(const std::shared_ptr<corvexa::CvxObject>& hitbox, const std::shared_ptr<corvexa::CvxObject>& block);
  void updateFeatureText();
  void showCredits();

private:
  void alignBestScore();  // right edge at x 1900
};

// Adds PlayState and the credits overlay to the class registry (once); answers PlayState.
runtime::ClassValue registerGameClasses();

} // namespace game
