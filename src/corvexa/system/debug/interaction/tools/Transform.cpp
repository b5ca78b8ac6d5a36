/*
 * Picks one selected object as the target and draws the outline and handles held in four shared
 * marker points. Activation chooses the target and turns off the brain's own selection drawing,
 * and deactivation turns that back on. Drawing needs debug graphics, a target and this tool being
 * active. A state switch drops the target through a signal.
 */
#include "corvexa/system/debug/interaction/tools/Transform.h"

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/system/debug/DebugGraphics.h"
#include "corvexa/system/debug/Tooltip.h"
#include "corvexa/system/debug/interaction/Interaction.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/util/CvxSpriteUtil.h"

namespace corvexa::system::debug::interaction::tools {

using lumo::display::CapsStyle;
using lumo::display::LineScaleMode;

std::shared_ptr<Tool> Transform::init(const std::shared_ptr<Interaction>& brain) {
  Tool::init(brain);
  _name = "Transform";
  setButton<GraphicTransformTool>();
  setCursor(runtime::make<GraphicTransformCursorDefault>(0, 0));
  // These names are separate from the tool's own cursor, which setCursor registers under
  // "Transform".
  brain->registerCustomCursor("transformRotate", runtime::make<GraphicTransformCursorRotate>(0, 0));
  brain->registerCustomCursor("transformScaleX", runtime::make<GraphicTransformCursorScaleX>(0, 0));
  brain->registerCustomCursor("transformScaleY", runtime::make<GraphicTransformCursorScaleY>(0, 0));
  brain->registerCustomCursor("transformScaleXY", runtime::make<GraphicTransformCursorScaleXY>(0, 0));
  // Must exist before stopAction below, which hides it.
  _tooltip = Tooltip::add(nullptr, "");
  _tooltip->textField->set_wordWrap(false);
  // The drawing methods index these points, and the outline reads marker 0 without checking, so
  // the array has to be filled before the first draw.
  for (int32_t i = 0; i < 4; i++) _markers->push(runtime::make<math::CvxPoint>(0, 0));
  stopAction();
  // Dropping the target before the switch keeps the tool from holding on to an object of the state
  // being left.
  CvxG::signals->preStateSwitch->add(util::CvxSignal0::Listener::bind(sharedAs<Transform>(), &Transform::clearTarget));
  return sharedAs<Tool>();
}

// The first selected member that is a CvxObject, has a scroll factor and is on screen becomes the
// target. An empty selection returns early and leaves the selection drawing as it was; a selection
// with no suitable member still turns it off, with a null target.
void Transform::activate() {
  _target = nullptr;
  auto owner = brain();
  auto items = owner->selectedItems;
  if (!items || items->length == 0) return;
  for (int32_t i = 0; i < items->length; i++) {
    auto member = std::dynamic_pointer_cast<CvxObject>(items->memberAt(i));
    if (member && member->scrollFactor && member->isOnScreen()) {
      _target = member;
      break;
    }
  }
  owner->shouldDrawItemsSelection = false;
}

void Transform::deactivate() { brain()->shouldDrawItemsSelection = true; }

void Transform::draw() {
  auto gfx = brain()->getDebugGraphics();
  if (!gfx || !_target || !isActive()) return;
  drawTargetAreaOutline(*gfx);
  drawMarkers(*gfx);
  if (CvxG::renderBlit)
    CvxG::camera->buffer->draw(std::static_pointer_cast<lumo::display::DisplayObject>(util::CvxSpriteUtil::flashGfxSprite()));
}

void Transform::stopAction() {
  _actionHappening = false;
  // Marker indices start at 0, so -1 stands for no marker.
  _actionMarker = -1;
  _tooltip->setVisible(false);
}

void Transform::lineStyle(lumo::display::Graphics& gfx) {
  gfx.lineStyle(0.9, 0xFFFF00FF, 1, false, LineScaleMode::NORMAL, CapsStyle::SQUARE);
}

void Transform::drawTargetAreaOutline(lumo::display::Graphics& gfx) {
  lineStyle(gfx);
  const auto& first = _markers->get(0);
  gfx.moveTo(first->x, first->y);
  // The first step goes to the starting point itself; the path then runs 0, 1, 2, 3 and the line
  // after the loop closes it back to 0.
  for (int32_t i = 0; i < _markers->length(); i++) gfx.lineTo(_markers->get(i)->x, _markers->get(i)->y);
  gfx.lineTo(first->x, first->y);
}

void Transform::drawMarkers(lumo::display::Graphics& gfx) {
  lineStyle(gfx);
  gfx.beginFill(0xFFFF00FF, 1);
  for (int32_t i = 0; i < _markers->length(); i++) {
    const auto& marker = _markers->get(i);
    // Marker 0 is told apart by its circle. The others are squares centred by the 1.5 offset: a
    // marker at x 10 spans 8.5 to 11.5.
    if (i == 0) gfx.drawCircle(marker->x, marker->y, 2.7);
    else gfx.drawRect(marker->x - 1.5, marker->y - 1.5, 3, 3);
  }
  gfx.endFill();
}

} // namespace corvexa::system::debug::interaction::tools
