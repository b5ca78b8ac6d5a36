/*
 * Paints the pause overlay as vector shapes sized from the stage at the moment of drawing. init
 * draws it once, adds the logo and leaves it hidden. Nothing here follows later changes, so draw
 * has to be called again when the stage size or the scale mode's offset changes.
 */
#include "corvexa/system/ui/CvxFocusLostScreen.h"

#include <algorithm>

#include "corvexa/CvxG.h"
#include "corvexa/system/CvxAssets.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::system::ui {

void CvxFocusLostScreen::init() {
  draw();
  auto logo = runtime::make<lumo::display::Sprite>();
  CvxAssets::drawLogo(*logo->get_graphics());
  logo->set_scaleY(0.2);
  logo->set_scaleX(0.2);
  logo->set_x(5);
  logo->set_y(5);
  logo->set_alpha(0.35);
  addChild(logo);
  set_visible(false);
}

void CvxFocusLostScreen::draw() {
  auto stage = lumo::Lib::current->get_stage();
  int32_t width = stage->get_stageWidth();
  int32_t height = stage->get_stageHeight();
  lumo::display::Graphics& graphics = *get_graphics();
  graphics.clear();
  graphics.moveTo(0, 0);
  graphics.beginFill(0x000000, 0.5);
  graphics.drawRect(0, 0, width, height);
  graphics.endFill();
  int32_t halfWidth = runtime::toInt(width * 0.5);
  int32_t halfHeight = runtime::toInt(height * 0.5);
  // A 1280x720 stage has halves 640 and 360, so size is 120 and the triangle spans x 520 to 760
  // and y 240 to 480.
  int32_t size = runtime::toInt(std::min(halfWidth, halfHeight) / 3.0);
  graphics.moveTo(halfWidth - size, halfHeight - size);
  graphics.beginFill(0xFFFFFF, 0.65);
  graphics.lineTo(halfWidth + size, halfHeight);
  graphics.lineTo(halfWidth - size, halfHeight + size);
  graphics.lineTo(halfWidth - size, halfHeight - size);
  graphics.endFill();
  // Cancels the offset given to the game object, so that the backdrop also covers the bars.
  set_x(-CvxG::scaleMode->offset->x);
  set_y(-CvxG::scaleMode->offset->y);
}

} // namespace corvexa::system::ui
