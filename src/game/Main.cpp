#include "game/Main.h"

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/input/mouse/CvxMouse.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "game/PlayState.h"
#include "game/ui/Volume.h"
#include "lumo/display/Stage.h"
#include "lumo/display/StageWindow.h"
#include "runtime/Make.h"

namespace game {

void Main::init() {
  // A window opened full screen (the player's --window-fullscreen=true) stays so; otherwise the
  // game starts in a window.
  const auto stage = get_stage();
  const bool startFullscreen = stage && stage->get_window() && stage->get_window()->get_fullscreen();
  // A saved volume that is no number gives the volume the game starts from without one, and the
  // engine's line about it names that.
  corvexa::system::frontEnds::SoundFrontEnd::fallbackVolume = ui::Volume::FIRST_VOLUME;
  addChild(runtime::make<corvexa::CvxGame>(1920, 1080, registerGameClasses(), 1.0, FRAME_RATE, FRAME_RATE, true,
                                           startFullscreen));
  corvexa::CvxG::get_mouse()->set_useSystemCursor(true);
}

} // namespace game
