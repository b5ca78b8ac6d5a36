/*
 * Implements a debug overlay window that can be dragged by its header, resized by its corner
 * handle and kept inside given bounds. init builds the parts, and the first frame with a stage
 * hooks up the mouse. Moves of the mouse set the hover flags, a press turns them into dragging or
 * resizing, and further moves then change the position or size until release. Windows that cannot
 * be closed also take their visibility from the save data.
 */
#include "corvexa/system/debug/Window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "corvexa/CvxG.h"
#include "corvexa/system/debug/DebugGraphics.h"
#include "corvexa/system/debug/DebuggerUtil.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "corvexa/util/CvxSave.h"
#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/events/MouseEvent.h"
#include "runtime/Dyn.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::system::debug {

using lumo::display::Bitmap;
using lumo::display::BitmapData;
using lumo::events::Event;
using lumo::events::Listener;
using lumo::events::MouseEvent;

namespace {

// Just below the largest double, so the comparison with maxSize in updateSize has no effect when
// there are no bounds.
constexpr double NO_LIMIT = 1.79e308;
constexpr char SETTINGS_KEY[] = "windowSettings";

std::shared_ptr<Bitmap> solid(int32_t width, int32_t height, uint32_t color) {
  return runtime::make<Bitmap>(runtime::make<BitmapData>(width, height, true, color));
}

std::shared_ptr<runtime::DynRecord> saveData() {
  if (!CvxG::save || !CvxG::save->data) runtime::throwNullAccess();
  return CvxG::save->data;
}

} // namespace

void Window::init(const std::string& title, const std::shared_ptr<BitmapData>& icon, double width, double height,
                  bool resizable, const std::shared_ptr<lumo::geom::Rectangle>& bounds, bool closable,
                  bool alwaysOnTop) {
  minSize = runtime::make<lumo::geom::Point>(50, 30);
  _width = runtime::toInt(std::abs(width));
  _height = runtime::toInt(std::abs(height));
  // Also sets maxSize, which updateSize reads further down.
  updateBounds(bounds);
  _drag = runtime::make<lumo::geom::Point>(0, 0);
  _resizable = resizable;
  _closable = closable;
  _alwaysOnTop = alwaysOnTop;

  _shadow = solid(1, 2, 0xFF000000);
  _background = solid(1, 1, 0xDD5F5F5F);
  _header = solid(1, 15, 0xBB000000);
  _background->set_y(_header->get_height());
  _title = DebuggerUtil::createTextField(2, -1);
  _title->set_alpha(0.8);
  _title->set_text(title);
  addChild(_shadow);
  addChild(_background);
  addChild(_header);
  addChild(_title);

  if (icon) {
    _icon = runtime::make<Bitmap>(icon);
    _icon->set_x(5);
    _icon->set_y(2);
    _icon->set_alpha(0.8);
    _title->set_x(_icon->get_x() + _icon->get_width() + 2);
    addChild(_icon);
  }
  if (resizable) {
    _handle = runtime::make<Bitmap>(runtime::make<GraphicWindowHandle>(0, 0));
    addChild(_handle);
  }
  if (closable) {
    _closeButton = runtime::make<ui::CvxSystemButton>(runtime::make<GraphicCloseButton>(0, 0),
                                                      ui::CvxSystemButton::Handler::bind(sharedAs<Window>(), &Window::close));
    _closeButton->set_alpha(0.8);
    addChild(_closeButton);
  } else {
    // The id is the window's place in the order of creation and its index in the saved list.
    // Creating these windows in another order would give them each other's settings.
    _id = WINDOW_AMOUNT;
    loadSaveData();
    WINDOW_AMOUNT++;
  }
  // A window made with size 0 × 0 is left alone here, since updateSize would raise it to the 50 ×
  // 30 minimum.
  if (_width != 0 || _height != 0) updateSize();
  bound();
  // The stage may not be reachable yet, so the mouse listeners wait for a frame on which it is.
  addEventListener(Event::ENTER_FRAME, Listener::bind(sharedAs<Window>(), &Window::onEnterFrame));
}

void Window::resize(double width, double height) {
  _width = runtime::toInt(std::abs(width));
  _height = runtime::toInt(std::abs(height));
  updateSize();
}

void Window::reposition(double x, double y) {
  set_x(x);
  set_y(y);
  bound();
}

void Window::updateBounds(const std::shared_ptr<lumo::geom::Rectangle>& bounds) {
  _bounds = bounds;
  // Only the size of the bounds limits the window here; their position matters in bound().
  maxSize = bounds ? runtime::make<lumo::geom::Point>(bounds->width, bounds->height)
                   : runtime::make<lumo::geom::Point>(NO_LIMIT, NO_LIMIT);
}

// Clamps the size, then lays out the parts from it. The maximum is applied last, so it wins over
// the minimum when the bounds are very small. With bounds of 400 × 300, a request for 20 × 500
// becomes 50 × 300.
void Window::updateSize() {
  double width = _width;
  if (width < minSize->x) width = minSize->x;
  if (width > maxSize->x) width = maxSize->x;
  double height = _height;
  if (height < minSize->y) height = minSize->y;
  if (height > maxSize->y) height = maxSize->y;
  _width = runtime::toInt(width);
  _height = runtime::toInt(height);

  _header->set_scaleX(_width);
  _background->set_scaleX(_width);
  // The background starts under the 15-pixel header, so a window 300 high scales it to 285.
  _background->set_scaleY(_height - _header->get_height());
  _shadow->set_scaleX(_width);
  _shadow->set_y(_height);
  _title->set_width(_width - 4);
  if (_resizable) {
    _handle->set_x(_width - _handle->get_width());
    _handle->set_y(_height - _handle->get_height());
  }
  if (_closeButton) {
    _closeButton->set_x(_width - _closeButton->get_width() - 3);
    _closeButton->set_y(3);
  }
}

void Window::bound() {
  if (!_bounds) return;
  double x = get_x();
  if (x < _bounds->get_left()) x = _bounds->get_left();
  // With a right bound of 800 and a width of 200, x may be at most 600, so 700 is pulled back to
  // 600.
  if (x > _bounds->get_right() - _width) x = _bounds->get_right() - _width;
  set_x(x);
  double y = get_y();
  if (y < _bounds->get_top()) y = _bounds->get_top();
  if (y > _bounds->get_bottom() - _height) y = _bounds->get_bottom() - _height;
  set_y(y);
}

// Stores a default list first when the save has none, then reads this window's entry by _id.
void Window::loadSaveData() {
  while (saveData()->get(SETTINGS_KEY).isNull()) initSaveData();
  auto settings = saveData()->get(SETTINGS_KEY).asArray();
  // A window past the stored list has no setting of its own and keeps the default: shown.
  set_visible(settings && _id < settings->length() ? settings->get(_id).asBool() : true);
}

void Window::initSaveData() {
  runtime::Dyn settings = runtime::Dyn::array();
  for (int32_t i = 0; i < SETTINGS_COUNT; i++) settings.asArray()->push(true);
  saveData()->set(SETTINGS_KEY, settings);
  CvxG::save->flush();
}

void Window::onEnterFrame(Event&) {
  auto stage = get_stage();
  if (!stage) return;
  auto self = sharedAs<Window>();
  // The listener is bound anew, so removal relies on two bindings of the same object and method
  // being equal. destroy() relies on the same.
  removeEventListener(Event::ENTER_FRAME, Listener::bind(self, &Window::onEnterFrame));
  // Move and release are heard on the stage, so a drag goes on when the pointer runs ahead of the
  // window.
  stage->addEventListener(MouseEvent::MOUSE_MOVE, Listener::bind(self, &Window::onMouseMove));
  stage->addEventListener(MouseEvent::MOUSE_UP, Listener::bind(self, &Window::onMouseUp));
  addEventListener(MouseEvent::MOUSE_DOWN, Listener::bind(self, &Window::onMouseDown));
}

void Window::onMouseMove(Event&) {
  // The floor at 0 matters for resizing: resize() takes absolute values, so a pointer far left of
  // the window would otherwise make it wide again.
  const double mx = std::max(get_mouseX(), 0.0);
  const double my = std::max(get_mouseY(), 0.0);
  auto parent = get_parent();
  // A window taken off its parent counts as hidden.
  if (!parent || !parent->get_visible()) {
    _overHeader = _overHandle = false;
    return;
  }
  if (_dragging) {
    _overHeader = true;
    // Grabbed at x 30 inside the window, with the pointer at 230 in the parent, the window goes to
    // 200.
    set_x(parent->get_mouseX() - _drag->x);
    set_y(parent->get_mouseY() - _drag->y);
    bound();
    return;
  }
  if (_resizing) {
    _overHandle = true;
    // The grab offset keeps the handle's grabbed point under the pointer.
    resize(mx + _drag->x, my + _drag->y);
    return;
  }
  if (mx >= 0 && mx <= _width && my >= 0 && my <= _height) {
    _overHeader = mx <= _header->get_width() && my <= _header->get_height();
    if (_resizable) _overHandle = mx >= _width - _handle->get_width() && my >= _height - _handle->get_height();
    return;
  }
  _overHeader = _overHandle = false;
}

// Does no hit test of its own but uses the flags from the last mouse move. The header is tested
// first, so a press never starts both a drag and a resize.
void Window::onMouseDown(Event&) {
  if (_overHeader) {
    moveToTop();
    _dragging = true;
    // For dragging, _drag is the grabbed point inside the window.
    _drag->setTo(get_mouseX(), get_mouseY());
  } else if (_overHandle) {
    moveToTop();
    _resizing = true;
    // For resizing, _drag is the distance from the pointer to the bottom right corner. A window
    // 200 wide grabbed at 195 stores 5, and moving to 245 makes it 250 wide.
    _drag->setTo(_width - get_mouseX(), _height - get_mouseY());
  }
}

void Window::onMouseUp(Event&) { _dragging = _resizing = false; }

void Window::moveToTop() {
  if (!_alwaysOnTop) return;
  // Adding the window again to its own parent puts it last among the children, in front of the
  // others.
  if (auto parent = get_parent()) parent->addChild(sharedAs<Window>());
}

void Window::close() { destroy(); }

// Takes the window apart and stops its mouse handling. The size limits are gone afterwards, so
// resize() and updateSize() must not be called again.
void Window::destroy() {
  minSize = nullptr;
  maxSize = nullptr;
  _bounds = nullptr;
  // Skips parts that were never made, such as the handle of a window that is not resizable.
  auto take = [this](auto& part) {
    if (part) removeChild(part);
    part = nullptr;
  };
  take(_shadow);
  take(_background);
  take(_header);
  take(_title);
  take(_handle);
  _drag = nullptr;
  _closeButton = util::CvxDestroyUtil::destroy(_closeButton);
  auto self = sharedAs<Window>();
  // Taken from the library rather than from get_stage(), so the stage listeners can be removed
  // even when the window is off the display list.
  auto stage = lumo::Lib::current ? lumo::Lib::current->get_stage() : nullptr;
  if (stage && stage->hasEventListener(MouseEvent::MOUSE_MOVE))
    stage->removeEventListener(MouseEvent::MOUSE_MOVE, Listener::bind(self, &Window::onMouseMove));
  if (hasEventListener(MouseEvent::MOUSE_DOWN))
    removeEventListener(MouseEvent::MOUSE_DOWN, Listener::bind(self, &Window::onMouseDown));
  if (stage && stage->hasEventListener(MouseEvent::MOUSE_UP))
    stage->removeEventListener(MouseEvent::MOUSE_UP, Listener::bind(self, &Window::onMouseUp));
}

} // namespace corvexa::system::debug
