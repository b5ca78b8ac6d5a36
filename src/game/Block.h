#pragma once
// The obstacle: launched at the scene's right edge, it slides left at its launch speed through
// the engine's motion (at most the default maximum velocity) and is killed once it has left the
// scene on the left, so the block group recycles it.
#include "corvexa/CvxSprite.h"

namespace game {

class Block : public corvexa::CvxSprite {
  friend runtime::Access;

protected:
  Block() = default;

public:
  static constexpr const char* IMAGE = "assets/images/block.png";
  static constexpr double Y = 440;

  void init();
  void revive() override;  // back at the right edge
  void update(double elapsed) override;

  // Puts the block at the right edge moving left at speed pixels per second.
  void set(double speed);
};

} // namespace game
