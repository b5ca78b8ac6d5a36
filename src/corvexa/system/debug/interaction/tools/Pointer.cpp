/*
 * Equips the selection tool with a cross, made once for the button and once for the cursor, and
 * draws its selection area over the camera's view. Without debug graphics, draw does nothing at
 * all.
 */
#include "corvexa/system/debug/interaction/tools/Pointer.h"

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/system/debug/DebugGraphics.h"
#include "corvexa/system/debug/interaction/Interaction.h"
#include "corvexa/util/CvxSpriteUtil.h"

namespace corvexa::system::debug::interaction::tools {

std::shared_ptr<Tool> Pointer::init(const std::shared_ptr<Interaction>& brain) {
  Tool::init(brain);
  _name = "Pointer";
  setButton<GraphicCursorCross>();
  setCursor(runtime::make<GraphicCursorCross>(0, 0));
  return sharedAs<Tool>();
}

void Pointer::draw() {
  auto gfx = brain()->getDebugGraphics();
  if (!gfx) return;
  if (_selectionHappening) {
    gfx->lineStyle(0.9, 0xBB0000);
    // The camera's scroll is subtracted to turn world coordinates into view coordinates: an area
    // at x 120 under a scroll of 100 is drawn at 20.
    gfx->drawRect(_selectionArea->x - CvxG::camera->scroll->x, _selectionArea->y - CvxG::camera->scroll->y,
                  _selectionArea->width, _selectionArea->height);
  }
  if (CvxG::renderBlit)
    CvxG::camera->buffer->draw(std::static_pointer_cast<lumo::display::DisplayObject>(util::CvxSpriteUtil::flashGfxSprite()));
}

} // namespace corvexa::system::debug::interaction::tools
