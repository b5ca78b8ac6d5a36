#include "game/Block.h"

#include "corvexa/CvxG.h"

namespace game {

void Block::init() { CvxSprite::init(0, Y, std::string(IMAGE)); }

void Block::revive() {
  CvxSprite::revive();
  set_x(corvexa::CvxG::width);
}

void Block::update(double elapsed) {
  CvxSprite::update(elapsed);
  // Past the left edge it can never come back: free it for the next spawn.
  if (x + get_width() < 0) kill();
}

void Block::set(double speed) {
  set_x(corvexa::CvxG::width);
  velocity->set(-speed, 0);
}

} // namespace game
