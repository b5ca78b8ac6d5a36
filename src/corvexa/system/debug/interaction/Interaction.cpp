/*
 * Keeps the state that the debug tools share and feeds it from stage events. Mouse and key
 * listeners update the pointer, button and key fields, which tools read through the object passed
 * to them in addTool. setActiveTool moves control from one tool to the next and decides whether
 * the engine's mouse works, while postDraw lets the tools paint and then outlines the selection.
 * init has to come first, and destroy undoes its listeners and drops the shared state.
 */
#include "corvexa/system/debug/interaction/Interaction.h"

#include <cmath>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/input/mouse/CvxMouse.h"
#include "corvexa/system/debug/CvxDebugger.h"
#include "corvexa/system/debug/DebugGraphics.h"
#include "corvexa/system/debug/interaction/tools/Eraser.h"
#include "corvexa/system/debug/interaction/tools/Mover.h"
#include "corvexa/system/debug/interaction/tools/Pointer.h"
#include "corvexa/system/debug/interaction/tools/Tool.h"
#include "corvexa/system/debug/interaction/tools/Transform.h"
#include "corvexa/system/frontEnds/DebuggerFrontEnd.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "corvexa/util/CvxSpriteUtil.h"
#include "lumo/Lib.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/events/KeyboardEvent.h"
#include "lumo/events/MouseEvent.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::system::debug::interaction {

using lumo::events::Event;
using lumo::events::KeyboardEvent;
using lumo::events::Listener;
using lumo::events::MouseEvent;
using util::CvxSignal0;

namespace {

std::shared_ptr<lumo::display::Stage> rootStage() {
  auto stage = lumo::Lib::current ? lumo::Lib::current->get_stage() : nullptr;
  if (!stage) runtime::throwNullAccess();
  return stage;
}

} // namespace

// The lists, the selection and the cursor sprite are created before the first addTool, because
// that call pushes into _tools and hands this object to the tool. Listeners come last, so no event
// arrives while the fields are still null.
void Interaction::init(const std::shared_ptr<lumo::display::Sprite>& container) {
  _corvexaPointer = runtime::make<input::CvxPointer>();
  _keysUp = std::make_shared<std::map<int32_t, int32_t>>();
  _keysDown = std::make_shared<std::map<int32_t, bool>>();
  _tools = std::make_shared<ToolList>();
  corvexaPointer = runtime::make<math::CvxPoint>(0, 0);
  selectedItems = runtime::make<group::CvxTypedGroup<CvxObject>>();

  Window::init("Tools", runtime::make<GraphicInteractive>(0, 0), 40, 25, false, nullptr, false, true);
  reposition(2, 100);
  _container = container;
  _customCursor = runtime::make<lumo::display::Sprite>();
  // This sprite follows the pointer; with mouse input off it does not become the target of clicks
  // meant for what lies beneath.
  _customCursor->set_mouseEnabled(false);
  _container->addChild(_customCursor);

  addTool(runtime::make<tools::Pointer>());
  addTool(runtime::make<tools::Mover>());
  addTool(runtime::make<tools::Eraser>());
  addTool(runtime::make<tools::Transform>());

  auto self = sharedAs<Interaction>();
  CvxG::signals->postDraw->add(CvxSignal0::Listener::bind(self, &Interaction::postDraw));
  CvxG::debugger->visibilityChanged->add(CvxSignal0::Listener::bind(self, &Interaction::handleDebuggerVisibilityChanged));
  auto stage = rootStage();
  stage->addEventListener(MouseEvent::MOUSE_MOVE, Listener::bind(self, &Interaction::updateMouse));
  stage->addEventListener(MouseEvent::MOUSE_DOWN, Listener::bind(self, &Interaction::handleMouseClick));
  stage->addEventListener(MouseEvent::MOUSE_UP, Listener::bind(self, &Interaction::handleMouseClick));
  stage->addEventListener(KeyboardEvent::KEY_DOWN, Listener::bind(self, &Interaction::handleKeyEvent));
  stage->addEventListener(KeyboardEvent::KEY_UP, Listener::bind(self, &Interaction::handleKeyEvent));
  _container->addEventListener(MouseEvent::MOUSE_OVER, Listener::bind(self, &Interaction::handleMouseInDebugger));
  _container->addEventListener(MouseEvent::MOUSE_OUT, Listener::bind(self, &Interaction::handleMouseInDebugger));
}

// Lays buttons out two to a line. The tool is pushed first, so n counts it and lines is at least
// 1. The third button gives n = 3, lines = 2 and slot = 1 (1.5 cut), hence x 10 and y 40, and the
// window becomes 60 by 60. Tools without a button are kept in the list but take no place.
void Interaction::addTool(const std::shared_ptr<tools::Tool>& tool) {
  tool->init(sharedAs<Interaction>());
  _tools->push(tool);
  if (!tool->button) return;
  const int32_t n = countToolsWithUIButton();
  const int32_t lines = runtime::toInt(std::ceil(n * 0.5));
  const int32_t slot = runtime::toInt(n / static_cast<double>(lines));
  tool->button->set_x(slot * 25 - 15);
  tool->button->set_y(lines * 20);
  addChild(tool->button);
  resize(std::min(n, 2) * 25 + 10, lines * 25 + 10);
}

// The old tool is deactivated before the new one starts. Null leaves no tool active.
void Interaction::setActiveTool(const std::shared_ptr<tools::Tool>& value) {
  std::shared_ptr<tools::Tool> next = value;
  if (activeTool) {
    activeTool->deactivate();
    if (activeTool->button) activeTool->button->set_toggled(true);
  }
  // activeTool still holds the old tool here, which is how choosing it a second time is noticed.
  if (next == activeTool) next = nullptr;
  activeTool = next;
  auto mouse = CvxG::get_mouse();
  if (activeTool) {
    mouse->set_useSystemCursor(false);
    _customCursor->set_visible(true);
    if (activeTool->button) activeTool->button->set_toggled(false);
    // A tool may call setActiveTool(nullptr) from its own activate, as Eraser does, so activeTool
    // can be null after this line; updateCustomCursors checks for that.
    activeTool->activate();
    updateCustomCursors();
  } else {
    mouse->set_useSystemCursor(true);
    _customCursor->set_visible(false);
  }
  // Evaluated last so that it reflects the tool left after any nested call. The engine's mouse is
  // off while a tool is in use.
  mouse->enabled = !isInUse();
}

// The holder's name is the key that updateCustomCursors compares with the tool's name or its
// cursorInUse. It starts hidden until it is picked, and a null icon registers nothing.
void Interaction::registerCustomCursor(const std::string& name, const std::shared_ptr<lumo::display::BitmapData>& icon) {
  if (!icon) return;
  auto holder = runtime::make<lumo::display::Sprite>();
  holder->set_name(name);
  holder->set_visible(false);
  holder->addChild(runtime::make<lumo::display::Bitmap>(icon));
  _customCursor->addChild(holder);
}

// Falls back to the system cursor without a tool, without a tool cursor, or while the pointer is
// over the debugger. Otherwise cursorInUse takes precedence over the tool's name, and a name that
// matches no holder leaves them all hidden.
void Interaction::updateCustomCursors() {
  auto mouse = CvxG::get_mouse();
  if (!activeTool || _debuggerInteraction || !activeTool->cursor) {
    mouse->set_useSystemCursor(true);
    return;
  }
  const std::string& wanted = activeTool->cursorInUse.empty() ? activeTool->getName() : activeTool->cursorInUse;
  for (const auto& child : _customCursor->_children()) child->set_visible(child->get_name() == wanted);
  if (mouse->get_visible()) mouse->set_visible(false);
}

void Interaction::setSystemCursorVisibility(bool value) {
  CvxG::get_mouse()->set_useSystemCursor(value);
  _customCursor->set_visible(!value);
}

// The system cursor goes off for either value. Hiding also clears each holder, so showing the
// parent again displays no picture until updateCustomCursors picks one.
void Interaction::setToolsCursorVisibility(bool value) {
  CvxG::get_mouse()->set_useSystemCursor(false);
  _customCursor->set_visible(value);
  if (!value)
    for (const auto& child : _customCursor->_children()) child->set_visible(false);
}

void Interaction::saveSystemCursorInfo() {
  _wasMouseVisible = CvxG::get_mouse()->get_visible();
  _wasUsingSystemCursor = CvxG::get_mouse()->get_useSystemCursor();
}

void Interaction::restoreSystemCursor() {
  CvxG::get_mouse()->set_useSystemCursor(_wasUsingSystemCursor);
  CvxG::get_mouse()->set_visible(_wasMouseVisible);
  _customCursor->set_visible(false);
}

// Saves the engine's cursor state when the debugger opens and puts it back when it closes, so the
// tools' changes in between do not last.
void Interaction::handleDebuggerVisibilityChanged() {
  if (CvxG::debugger->visible) saveSystemCursorInfo();
  else restoreSystemCursor();
}

// Half the cursor's size, divided by the scale, shifts both the sprite and the world point. With a
// 16-pixel cursor, scale 2 and stage x 100, the shift is 4: the sprite goes to 104, the screen x
// is 50, and the world x gains 4.
void Interaction::updateMouse(Event& event) {
  auto& mouse = static_cast<MouseEvent&>(event);
  const auto& scale = CvxG::scaleMode->scale;
  double ox = 0, oy = 0;
  if (activeTool && activeTool->cursor) {
    ox = activeTool->cursor->get_width() / scale->x * 0.5;
    oy = activeTool->cursor->get_height() / scale->y * 0.5;
  }
  _customCursor->set_x(mouse.get_stageX() + ox);
  _customCursor->set_y(mouse.get_stageY() + oy);
  _corvexaPointer->_globalScreenX = runtime::toInt(mouse.get_stageX() / scale->x);
  _corvexaPointer->_globalScreenY = runtime::toInt(mouse.get_stageY() / scale->y);
  // Has to run between setting the screen position and reading x and y below.
  _corvexaPointer->updatePositions();
  corvexaPointer->set(_corvexaPointer->x + ox, _corvexaPointer->y + oy);
}

void Interaction::handleMouseClick(Event& event) {
  const bool press = event.get_type() == MouseEvent::MOUSE_DOWN;
  // Only presses inside the debugger are dropped. A release there still counts, so a drag that
  // began in the game ends when the button comes up over a panel.
  if (press && belongsToDebugger(std::dynamic_pointer_cast<lumo::display::DisplayObject>(event.get_target()))) return;
  pointerJustPressed = press;
  pointerJustReleased = event.get_type() == MouseEvent::MOUSE_UP;
  pointerPressed = press;
}

// Walks up the parents, starting with the object itself; null gives false.
bool Interaction::belongsToDebugger(const std::shared_ptr<lumo::display::DisplayObject>& object) {
  for (std::shared_ptr<lumo::display::DisplayObject> up = object; up; up = up->get_parent())
    if (std::dynamic_pointer_cast<CvxDebugger>(up)) return true;
  return false;
}

void Interaction::handleMouseInDebugger(Event& event) {
  if (!isActive()) return;
  // Only stored here; updateCustomCursors acts on it the next time it runs.
  _debuggerInteraction = event.get_type() == MouseEvent::MOUSE_OVER;
  event.stopPropagation();
}

void Interaction::handleKeyEvent(Event& event) {
  const int32_t code = static_cast<KeyboardEvent&>(event).get_keyCode();
  if (event.get_type() == KeyboardEvent::KEY_DOWN) {
    (*_keysDown)[code] = true;
  } else {
    (*_keysDown)[code] = false;
    (*_keysUp)[code] = _turn;
  }
}

// Uses find because operator[] would insert an entry and cannot be called on a const map. Throws
// before init and after destroy, when the map is null.
bool Interaction::keyPressed(int32_t keyCode) const {
  if (!_keysDown) runtime::throwNullAccess();
  auto found = _keysDown->find(keyCode);
  return found != _keysDown->end() && found->second;
}

int32_t Interaction::countToolsWithUIButton() const {
  int32_t count = 0;
  for (int32_t i = 0; i < _tools->length(); i++)
    if (_tools->get(i)->button) count++;
  return count;
}

bool Interaction::isActive() const { return CvxG::debugger->visible && get_visible(); }

bool Interaction::isInUse() const { return isActive() && activeTool; }

void Interaction::postDraw() {
  if (!isActive()) return;
  // All tools draw, not just the active one, and the selection outlines follow.
  for (int32_t i = 0; i < _tools->length(); i++) _tools->get(i)->draw();
  if (shouldDrawItemsSelection) drawItemsSelection();
}

// Each call wipes the shared surface, so a caller has to copy its drawing to the camera buffer
// before anyone asks for the surface again.
std::shared_ptr<lumo::display::Graphics> Interaction::getDebugGraphics() {
  if (!CvxG::renderBlit) return nullptr;
  auto gfx = util::CvxSpriteUtil::flashGfx();
  gfx->clear();
  return gfx;
}

void Interaction::drawItemsSelection() {
  auto gfx = getDebugGraphics();
  if (!gfx) return;
  for (int32_t i = 0; i < selectedItems->length; i++) {
    auto member = std::dynamic_pointer_cast<CvxObject>(selectedItems->memberAt(i));
    if (!member || !member->scrollFactor || !member->isOnScreen()) continue;
    gfx->lineStyle(0.9, 0xFF0000);
    // World position minus camera scroll gives the place in the buffer: x 340 with scroll 300 is
    // drawn at 40.
    gfx->drawRect(member->get_x() - CvxG::camera->scroll->x, member->get_y() - CvxG::camera->scroll->y,
                  member->get_width(), member->get_height());
  }
  if (CvxG::renderBlit)
    CvxG::camera->buffer->draw(std::static_pointer_cast<lumo::display::DisplayObject>(util::CvxSpriteUtil::flashGfxSprite()));
}

// Removal builds new bindings from the same object and method as init, so each pair has to stay in
// step. The stage may already be gone, in which case its listeners are skipped instead of
// throwing.
void Interaction::destroy() {
  auto self = sharedAs<Interaction>();
  CvxG::signals->postDraw->remove(CvxSignal0::Listener::bind(self, &Interaction::postDraw));
  CvxG::debugger->visibilityChanged->remove(CvxSignal0::Listener::bind(self, &Interaction::handleDebuggerVisibilityChanged));
  if (auto stage = lumo::Lib::current ? lumo::Lib::current->get_stage() : nullptr) {
    stage->removeEventListener(MouseEvent::MOUSE_MOVE, Listener::bind(self, &Interaction::updateMouse));
    stage->removeEventListener(MouseEvent::MOUSE_DOWN, Listener::bind(self, &Interaction::handleMouseClick));
    stage->removeEventListener(MouseEvent::MOUSE_UP, Listener::bind(self, &Interaction::handleMouseClick));
    stage->removeEventListener(KeyboardEvent::KEY_DOWN, Listener::bind(self, &Interaction::handleKeyEvent));
    stage->removeEventListener(KeyboardEvent::KEY_UP, Listener::bind(self, &Interaction::handleKeyEvent));
  }
  if (_container) {
    _container->removeEventListener(MouseEvent::MOUSE_OVER, Listener::bind(self, &Interaction::handleMouseInDebugger));
    _container->removeEventListener(MouseEvent::MOUSE_OUT, Listener::bind(self, &Interaction::handleMouseInDebugger));
    _container = nullptr;  // the container holds this window as its child: let the pair go
  }
  if (_customCursor) {
    // The cursor is a child of the container, not of this window, so it has to be taken out
    // separately.
    if (auto parent = _customCursor->get_parent()) parent->removeChild(_customCursor);
    _customCursor = nullptr;
  }
  _tools = util::CvxDestroyUtil::destroyArray(_tools);
  selectedItems = util::CvxDestroyUtil::destroy(selectedItems);
  corvexaPointer = util::CvxDestroyUtil::destroy(corvexaPointer);
  _keysDown = nullptr;
  _keysUp = nullptr;
}

} // namespace corvexa::system::debug::interaction
