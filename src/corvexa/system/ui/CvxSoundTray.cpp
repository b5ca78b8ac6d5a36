/*
 * Builds the overlay once, parked above the top edge, and then cycles it through staying, sliding
 * out and hidden. show starts the cycle again from any point, and update moves it on until the
 * last step saves the player's choice. The stage and the game object must exist before init,
 * because screenCenter reads both.
 */
#include "corvexa/system/ui/CvxSoundTray.h"

#include <cmath>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/system/CvxSound.h"
#include "corvexa/system/CvxAssets.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "lumo/Lib.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/text/TextField.h"
#include "lumo/text/TextFormat.h"
#include "lumo/text/TextFormatAlign.h"
#include "lumo/utils/Assets.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::system::ui {

using lumo::display::Bitmap;
using lumo::display::BitmapData;
using runtime::make;

void CvxSoundTray::init() {
  set_visible(false);
  set_scaleX(_defaultScale);
  set_scaleY(_defaultScale);
  auto background = make<Bitmap>(make<BitmapData>(_width, 30, true, 0x7F000000));
  screenCenter();
  addChild(background);
  auto caption = make<lumo::text::TextField>();
  caption->set_width(background->get_width());
  caption->set_height(background->get_height());
  caption->set_multiline(true);
  caption->set_wordWrap(true);
  caption->set_selectable(false);
  caption->set_defaultTextFormat(make<lumo::text::TextFormat>(CvxAssets::FONT_DEFAULT, 10, 0xFFFFFF, std::nullopt,
                                                               std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                               lumo::text::TextFormatAlign::CENTER));
  addChild(caption);
  caption->set_text("VOLUME");
  caption->set_y(16);
  _bars.clear();
  for (int32_t i = 0; i < 10; i++) {
    auto bar = make<Bitmap>(make<BitmapData>(4, i + 1, false, 0xFFFFFFFF));
    bar->set_x(10 + 6 * i);
    // Each bar is one pixel taller than the last and starts one pixel higher, so all end at y 15:
    // the first is 14 + 1, the last 5 + 10.
    bar->set_y(14 - i);
    addChild(bar);
    _bars.push(bar);
  }
  // Read after all children are added, so that the full height is moved out of view.
  set_y(-get_height());
  set_visible(false);
}

void CvxSoundTray::screenCenter() {
  set_scaleX(_defaultScale);
  set_scaleY(_defaultScale);
  double stageWidth = lumo::Lib::current->get_stage()->get_stageWidth();
  // The game's own x is subtracted because the tray moves with the game. With a stage 1280 wide,
  // the tray is 160 wide and centres at 560; a game at x 40 makes that 520.
  set_x(0.5 * (stageWidth - _width * _defaultScale) - CvxG::game->get_x());
}

void CvxSoundTray::show(bool silent) {
  if (!silent) beep();
  // A press during the slide puts the tray back at the top for a full second.
  _timer = 1;
  set_y(0);
  set_visible(true);
  active = true;
  // Rounded to the nearest tenth, since repeated steps of 0.1 can leave a volume just under one:
  // 0.7999 lights 8 bars, where truncating would light 7.
  int32_t lit = runtime::toInt(std::floor(CvxG::sound->get_volume() * 10 + 0.5));
  if (CvxG::sound->muted) lit = 0;
  for (int32_t i = 0; i < _bars.length(); i++) _bars[i]->set_alpha(i < lit ? 1 : 0.5);
}

void CvxSoundTray::update(double elapsedMS) {
  if (_timer > 0) {
    _timer -= elapsedMS / 1000;
    return;
  }
  if (get_y() > -get_height()) {
    // Two logical screen heights per second: at height 480 a 16 ms frame moves it 15.36 pixels.
    set_y(get_y() - elapsedMS / 1000 * CvxG::height * 2);
    if (get_y() <= -get_height()) {
      set_visible(false);
      active = false;
      CvxG::sound->saveChoice();  // the overlay shows only after a hot-key change
    }
  }
}

// One sound object serves every press, so that a burst of presses does not grow the
// front end's list; a state switch destroys it, and then a new one is loaded.
void CvxSoundTray::beep() {
  const std::string id = std::string(CvxAssets::SOUND_BEEP) + CvxAssets::SOUND_EXTENSION;
  if (!lumo::utils::Assets::exists(id)) return;
  auto sound = lumo::utils::Assets::getSound(id);
  // Recycled for another sound since: no longer ours.
  if (!_beep || !_beep->get_exists() || _beep->get_sound() != sound) _beep = CvxG::sound->load(sound);
  _beep->play(true);
}

} // namespace corvexa::system::ui
