#include "game/Main.h"

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/input/mouse/CvxMouse.h"
#include "game/PlayState.h"
#include "runtime/Make.h"

namespace game {

void Main::init() {
  addChild(runtime::make<corvexa::CvxGame>(1920, 1080, registerGameClasses(), 1.0, 60, 60, true, false));
  corvexa::CvxG::get_mouse()->set_useSystemCursor(true);
}

} // namespace game
