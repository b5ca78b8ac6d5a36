/*
 * Builds a tooltip box and shows or hides it as the pointer enters or leaves its owner. init
 * creates the parts, sizes them to the text and registers handleMouseEvents, which positions the
 * box and calls setVisible; showing then raises the box and pushes it back inside the stage.
 */
#include "corvexa/system/debug/TooltipOverlay.h"

#include "corvexa/system/debug/DebuggerUtil.h"
#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/events/MouseEvent.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::system::debug {

using lumo::display::Bitmap;
using lumo::display::BitmapData;
using lumo::events::Listener;
using lumo::events::MouseEvent;

void TooltipOverlay::init(const std::shared_ptr<lumo::display::DisplayObject>& target, const std::string& text,
                          double width, double height) {
  owner = target;
  maxSize = runtime::make<lumo::geom::Point>(width, height);
  _shadow = runtime::make<Bitmap>(runtime::make<BitmapData>(1, 2, true, 0xFF000000));
  _background = runtime::make<Bitmap>(runtime::make<BitmapData>(1, 1, true, 0xFF3A3A3A));
  textField = DebuggerUtil::createTextField(2, 1);
  // Replaces the opacity of 1 that createTextField took from its default colour.
  textField->set_alpha(0.8);
  textField->set_text(text);
  textField->set_wordWrap(true);
  addChild(_shadow);
  addChild(_background);
  addChild(textField);
  updateSize();
  setVisible(false);
  // Without an owner no listener is registered, so the tooltip shows only when setVisible is
  // called directly.
  if (owner) {
    auto listener = Listener::bind(sharedAs<TooltipOverlay>(), &TooltipOverlay::handleMouseEvents);
    owner->addEventListener(MouseEvent::MOUSE_OVER, listener);
    owner->addEventListener(MouseEvent::MOUSE_OUT, listener);
  }
}

void TooltipOverlay::updateSize() {
  const double w = maxSize->x > 0 ? maxSize->x : textField->get_textWidth();
  // The 8 extra pixels are room around the text: a text width of 92 gives a box 100 wide.
  _width = runtime::toInt(w) + 8;
  const double h = maxSize->y > 0 ? maxSize->y : textField->get_textHeight();
  _height = runtime::toInt(h) + 8;
  // The bitmap is 1 × 1, so its scale is its size in pixels.
  _background->set_scaleX(_width);
  _background->set_scaleY(_height);
  _shadow->set_scaleX(_width);
  _shadow->set_y(_height);
  textField->set_width(_width);
}

void TooltipOverlay::setVisible(bool value) {
  set_visible(value);
  if (!get_visible()) return;
  // Adding a child again to the same parent moves it to the end of the list, which draws it on
  // top.
  if (auto parent = get_parent()) parent->addChild(sharedAs<TooltipOverlay>());
  ensureOnScreen();
}

void TooltipOverlay::ensureOnScreen() {
  auto stage = lumo::Lib::current ? lumo::Lib::current->get_stage() : nullptr;
  if (!stage) return;
  if (get_x() < 0) set_x(0);
  if (get_y() < 0) set_y(0);
  double dx = 0;
  // A box 100 wide at x 750 on a stage 800 wide gets dx = 800 - 850 = -50 and moves to 700.
  if (get_x() + get_width() >= stage->get_stageWidth()) dx = stage->get_stageWidth() - (get_width() + get_x());
  double dy = 0;
  if (get_y() + get_height() >= stage->get_stageHeight()) dy = stage->get_stageHeight() - (get_height() + get_y());
  set_x(get_x() + dx);
  set_y(get_y() + dy);
}

void TooltipOverlay::handleMouseEvents(lumo::events::Event& event) {
  if (event.get_type() == MouseEvent::MOUSE_OVER) {
    if (get_visible()) return;
    auto& mouse = static_cast<MouseEvent&>(event);
    set_x(mouse.get_stageX() + 10);
    set_y(mouse.get_stageY() + 10);
    setVisible(true);
  } else if (event.get_type() == MouseEvent::MOUSE_OUT) {
    setVisible(false);
  }
}

} // namespace corvexa::system::debug
