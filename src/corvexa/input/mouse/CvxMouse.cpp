/*
 * Collects stage mouse events as they arrive and turns them into per-step state in update().
 * init() creates the buttons and registers the listeners, and destroy() undoes both; a null
 * _leftButton marks the mouse as destroyed for the methods that could still be called. Two flags
 * decide the cursor: visible says whether one is shown, useSystemCursor says which. The engine's
 * image sits in cursorContainer, and the platform's own cursor is switched through Mouse.
 */
#include "corvexa/input/mouse/CvxMouse.h"

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/input/mouse/CvxMouseButton.h"
#include "corvexa/input/mouse/GraphicCursor.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "lumo/Lib.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Sprite.h"
#include "lumo/display/Stage.h"
#include "lumo/events/MouseEvent.h"
#include "lumo/ui/Mouse.h"
#include "lumo/utils/Assets.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::input::mouse {

using lumo::events::Listener;
using lumo::events::MouseEvent;
using lumo::ui::Mouse;

namespace {
// Builds the same binding for adding and for removing, so destroy() can name the listener that
// init() added without storing it.
util::CvxSignal0::Listener gameStartListener(const std::shared_ptr<CvxMouse>& mouse) {
  return util::CvxSignal0::Listener::bind(mouse, &CvxMouse::onGameStart);
}
} // namespace

// The mouse must already be owned by a shared_ptr, because the listeners are bound to one.
void CvxMouse::init(std::shared_ptr<lumo::display::Sprite> cursorContainer) {
  CvxPointer::init();
  this->cursorContainer = std::move(cursorContainer);
  if (this->cursorContainer) {
    // The container follows the pointer, so it must not take mouse events meant for the objects
    // beneath it.
    this->cursorContainer->set_mouseChildren(false);
    this->cursorContainer->set_mouseEnabled(false);
  }
  _leftButton = runtime::make<CvxMouseButton>(CvxMouseButton::LEFT);
  // This must come before the listen() calls, which do nothing without a stage.
  if (lumo::Lib::current) _stage = lumo::Lib::current->get_stage();
  listen(MouseEvent::MOUSE_DOWN, Listener::bind(_leftButton, &CvxMouseButton::onDown));
  listen(MouseEvent::MOUSE_UP, Listener::bind(_leftButton, &CvxMouseButton::onUp));
  _middleButton = runtime::make<CvxMouseButton>(CvxMouseButton::MIDDLE);
  _rightButton = runtime::make<CvxMouseButton>(CvxMouseButton::RIGHT);
  listen(MouseEvent::MIDDLE_MOUSE_DOWN, Listener::bind(_middleButton, &CvxMouseButton::onDown));
  listen(MouseEvent::MIDDLE_MOUSE_UP, Listener::bind(_middleButton, &CvxMouseButton::onUp));
  listen(MouseEvent::RIGHT_MOUSE_DOWN, Listener::bind(_rightButton, &CvxMouseButton::onDown));
  listen(MouseEvent::RIGHT_MOUSE_UP, Listener::bind(_rightButton, &CvxMouseButton::onUp));
  std::shared_ptr<CvxMouse> self = sharedAs<CvxMouse>();
  listen(lumo::events::Event::MOUSE_LEAVE, Listener::bind(self, &CvxMouse::onMouseLeave));
  listen(MouseEvent::MOUSE_WHEEL, Listener::bind(self, &CvxMouse::onMouseWheel));
  CvxG::signals->postGameStart->add(gameStartListener(self));
  Mouse::hide();
}

// Records each registration so that destroy() can remove exactly the same pairs. Only the pointer
// to the type is kept, so pass a string that outlives the mouse, such as an event constant.
void CvxMouse::listen(const char* type, Listener listener) {
  std::shared_ptr<lumo::events::EventDispatcher> stage = _stage.lock();
  if (!stage) return;
  stage->addEventListener(type, listener);
  _stageListeners.push_back({type, std::move(listener)});
}

void CvxMouse::update() {
  if (!_leftButton) return;  // destroyed
  // Saved before updatePositions() works out the new position.
  _prevX = x;
  _prevY = y;
  const math::CvxPoint& scale = *CvxG::scaleMode->scale;
  const double mouseX = CvxG::game ? CvxG::game->get_mouseX() : 0;
  const double mouseY = CvxG::game ? CvxG::game->get_mouseY() : 0;
  // Division by the scale gives unscaled screen units: a mouseX of 300 at scale 2 gives 150. The
  // cursor container below takes the undivided values.
  _globalScreenX = runtime::toInt(mouseX / scale.x);
  _globalScreenY = runtime::toInt(mouseY / scale.y);
  updatePositions();
  if (visible && cursorContainer) {
    cursorContainer->set_x(mouseX);
    cursorContainer->set_y(mouseY);
  }
  // The buttons follow the position update because their update() reads the mouse's screen
  // position for presses and swipes.
  _leftButton->update();
  _middleButton->update();
  _rightButton->update();
  // A wheel event sets the flag, so the next update keeps the delta and clears the flag, and the
  // update after that sets wheel to 0. A delta of 3 therefore lasts one step.
  if (!_wheelUsed) wheel = 0;
  _wheelUsed = false;
}

void CvxMouse::reset() {
  if (!_leftButton) return;
  _leftButton->reset();
  _middleButton->reset();
  _rightButton->reset();
}

// Remembers the visibility for onFocus(). Mouse::show() has to come last, because
// set_visible(false) hides the system cursor too.
void CvxMouse::onFocusLost() {
  _visibleWhenFocusLost = visible;
  if (visible) set_visible(false);
  Mouse::show();
}

// The buttons are reset so that none stays pressed from before the loss of focus. Visibility is
// restored last, since set_useSystemCursor(true) shows the system cursor whatever visible says.
void CvxMouse::onFocus() {
  reset();
  set_useSystemCursor(useSystemCursor);
  set_visible(_visibleWhenFocusLost);
}

// Applies the current flag again, which loads the default image if the engine cursor is wanted and
// none exists yet.
void CvxMouse::onGameStart() { set_visible(visible); }

void CvxMouse::onMouseWheel(lumo::events::Event& event) {
  if (!enabled) return;
  auto* wheelEvent = dynamic_cast<MouseEvent*>(&event);
  _wheelUsed = true;
  wheel = wheelEvent ? wheelEvent->get_delta() : 0;
}

void CvxMouse::onMouseLeave(lumo::events::Event& event) {
  // The buttons are null after destroy().
  if (!_rightButton) return;
  _rightButton->onUp(event);
  _middleButton->onUp(event);
}

bool CvxMouse::set_useSystemCursor(bool value) {
  if (value) {
    if (cursorContainer) cursorContainer->set_visible(false);
    Mouse::show();
  } else {
    Mouse::hide();
    if (visible && cursorContainer) cursorContainer->set_visible(true);
  }
  useSystemCursor = value;
  return value;
}

bool CvxMouse::set_visible(bool value) {
  if (value) {
    showCursor();
  } else {
    if (cursorContainer) cursorContainer->set_visible(false);
    Mouse::hide();
  }
  visible = value;
  return value;
}

void CvxMouse::showCursor() {
  if (useSystemCursor) {
    Mouse::show();
    return;
  }
  if (!_cursor) load();
  if (cursorContainer) cursorContainer->set_visible(true);
  Mouse::hide();
}

// This method and the two system cursor methods below change only what is on screen. The visible
// and useSystemCursor flags stay as they were, so a later set_visible() applies them again.
void CvxMouse::hideCursor() {
  if (cursorContainer) cursorContainer->set_visible(false);
  Mouse::hide();
}

void CvxMouse::showSystemCursor() {
  if (cursorContainer) cursorContainer->set_visible(false);
  Mouse::show();
}

void CvxMouse::hideSystemCursor() {
  Mouse::hide();
  if (visible && cursorContainer) cursorContainer->set_visible(true);
}

void CvxMouse::load(const Graphic& graphic, double scale, int32_t xOffset, int32_t yOffset) {
  // The old image is taken out first, so that the container never shows two cursors.
  if (_cursor) util::CvxDestroyUtil::removeChild(cursorContainer, _cursor);
  using lumo::display::Bitmap;
  // An empty class value or null pixels fall through to the default arrow. An asset id that does
  // not exist gives a bitmap without pixels instead.
  if (const auto* cls = std::get_if<runtime::ClassValue>(&graphic); cls && *cls) {
    _cursor = (*cls)->createAs<Bitmap>();
  } else if (const auto* pixels = std::get_if<std::shared_ptr<lumo::display::BitmapData>>(&graphic); pixels && *pixels) {
    _cursor = runtime::make<Bitmap>(*pixels);
  } else if (const auto* id = std::get_if<std::string>(&graphic)) {
    _cursor = runtime::make<Bitmap>(lumo::utils::Assets::exists(*id) ? lumo::utils::Assets::getBitmapData(*id, false)
                                                                       : nullptr);
  } else {
    _cursor = runtime::make<Bitmap>(runtime::make<GraphicCursor>(0, 0));
  }
  if (!_cursor) return;  // a class whose instances are no bitmaps: nothing to show
  _cursor->set_x(xOffset);
  _cursor->set_y(yOffset);
  _cursor->set_scaleX(scale);
  _cursor->set_scaleY(scale);
  if (cursorContainer) cursorContainer->addChild(_cursor);
}

void CvxMouse::destroy() {
  // The listeners are removed while _stage can still be locked; if the stage is already gone, only
  // the records are dropped.
  if (std::shared_ptr<lumo::events::EventDispatcher> stage = _stage.lock())
    for (const StageListener& entry : _stageListeners) stage->removeEventListener(entry.type, entry.listener);
  _stageListeners.clear();
  _stage.reset();
  cursorContainer = nullptr;
  _cursor = nullptr;
  _leftButton = util::CvxDestroyUtil::destroy(_leftButton);
  _middleButton = util::CvxDestroyUtil::destroy(_middleButton);
  _rightButton = util::CvxDestroyUtil::destroy(_rightButton);
  _cursorBitmapData = util::CvxDestroyUtil::dispose(_cursorBitmapData);
  CvxG::signals->postGameStart->remove(gameStartListener(sharedAs<CvxMouse>()));
}

} // namespace corvexa::input::mouse
