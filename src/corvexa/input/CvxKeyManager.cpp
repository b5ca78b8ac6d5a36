/*
 * Keeps one input per key code in two containers: a map for finding the input of an event or
 * query, and an array for going through all of them. Stage events arrive at onKey, which resolves
 * the code and presses or releases its input; update then ages the inputs once per step. Queries
 * go to one input by code, or to the list of the wanted state for the pseudo codes. Keys must be
 * added with addKey after init, which creates both containers.
 */
#include "corvexa/input/CvxKeyManager.h"

#include "corvexa/input/CvxBaseKeyList.h"
#include "corvexa/input/CvxInput.h"
#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/events/KeyboardEvent.h"
#include "runtime/Make.h"

namespace corvexa::input {

namespace {
constexpr int32_t ANY = -2;
constexpr int32_t NONE = -1;
}

void CvxKeyManager::init(const KeyListFactory& keyListFactory) {
  runtime::Object::init();
  _keyListMap = std::make_shared<std::unordered_map<int32_t, std::shared_ptr<CvxInput>>>();
  _keyListArray = std::make_shared<runtime::Array<std::shared_ptr<CvxInput>>>();
  std::shared_ptr<CvxKeyManager> self = sharedAs<CvxKeyManager>();
  // Without a root clip or stage the manager still works, but no key events reach it.
  if (lumo::Lib::current) {
    if (std::shared_ptr<lumo::display::Stage> stage = lumo::Lib::current->get_stage()) {
      _keyDownListener = lumo::events::Listener::bind(self, &CvxKeyManager::onKeyDown);
      _keyUpListener = lumo::events::Listener::bind(self, &CvxKeyManager::onKeyUp);
      stage->addEventListener(lumo::events::KeyboardEvent::KEY_DOWN, _keyDownListener);
      stage->addEventListener(lumo::events::KeyboardEvent::KEY_UP, _keyUpListener);
      _stage = stage;
    }
  }
  pressed = keyListFactory(CvxInput::PRESSED, self);
  released = keyListFactory(CvxInput::RELEASED, self);
  justPressed = keyListFactory(CvxInput::JUST_PRESSED, self);
  justReleased = keyListFactory(CvxInput::JUST_RELEASED, self);
}

// Add a code once: a second input would take over the map entry, while the first stays in the
// array and still counts for ANY and NONE.
void CvxKeyManager::addKey(int32_t keyCode) {
  std::shared_ptr<CvxInput> input = runtime::make<CvxInput>(keyCode);
  _keyListArray->push(input);
  (*_keyListMap)[keyCode] = input;
}

std::shared_ptr<CvxInput> CvxKeyManager::inputFor(int32_t keyCode) const {
  if (!_keyListMap) return nullptr;
  auto found = _keyListMap->find(keyCode);
  return found == _keyListMap->end() ? nullptr : found->second;
}

void CvxKeyManager::onKeyDown(lumo::events::Event& event) { onKey(event, true); }
void CvxKeyManager::onKeyUp(lumo::events::Event& event) { onKey(event, false); }

void CvxKeyManager::onKey(lumo::events::Event& event, bool down) {
  auto* keyEvent = dynamic_cast<lumo::events::KeyboardEvent*>(&event);
  if (!keyEvent) return;
  int32_t code = resolveKeyCode(*keyEvent);
  handlePreventDefaultKeys(code, event);
  if (!enabled) return;
  std::shared_ptr<CvxInput> input = inputFor(code);
  if (!input) return;
  if (down) {
    input->press();
  } else {
    input->release();
  }
}

int32_t CvxKeyManager::resolveKeyCode(const lumo::events::KeyboardEvent& event) { return event.get_keyCode(); }

void CvxKeyManager::handlePreventDefaultKeys(int32_t keyCode, lumo::events::Event& event) {
  std::shared_ptr<CvxInput> input = inputFor(keyCode);
  // A code that has no input here is let through, even if it is in preventDefaultKeys.
  if (!input || preventDefaultKeys.indexOf(input->ID) < 0) return;
  event.stopImmediatePropagation();
  event.stopPropagation();
}

bool CvxKeyManager::checkStatus(int32_t keyCode, int32_t status) const {
  // The pseudo codes are handled before the map lookup. For example, code -2 with status 2 becomes
  // justPressed->get_ANY(), which reads the array directly and so does not come back here.
  if (keyCode == ANY || keyCode == NONE) {
    const KeyList* list = nullptr;
    switch (status) {
    case CvxInput::JUST_RELEASED: list = &justReleased; break;
    case CvxInput::RELEASED: list = &released; break;
    case CvxInput::PRESSED: list = &pressed; break;
    case CvxInput::JUST_PRESSED: list = &justPressed; break;
    default: return false;
    }
    if (!*list) return false;
    return keyCode == ANY ? (*list)->get_ANY() : (*list)->get_NONE();
  }
  std::shared_ptr<CvxInput> input = inputFor(keyCode);
  return input && input->hasState(status);
}

bool CvxKeyManager::checkKeyArrayState(const runtime::Array<int32_t>* keys, int32_t state) const {
  if (!keys) return false;
  for (int32_t key : *keys)
    if (checkStatus(key, state)) return true;
  return false;
}

void CvxKeyManager::update() {
  if (!_keyListArray) return;
  for (const std::shared_ptr<CvxInput>& key : *_keyListArray)
    if (key) key->update();
}

// Uses release rather than the input's own reset, so a held key still passes through
// JUST_RELEASED, and a press not yet seen is shown before it ends.
void CvxKeyManager::reset() {
  if (!_keyListArray) return;
  for (const std::shared_ptr<CvxInput>& key : *_keyListArray)
    if (key) key->release();
}

void CvxKeyManager::onFocusLost() { reset(); }

// The stage is held weakly and may be gone already. With both containers null, later updates and
// key events do nothing.
void CvxKeyManager::destroy() {
  if (std::shared_ptr<lumo::events::EventDispatcher> stage = _stage.lock()) {
    stage->removeEventListener(lumo::events::KeyboardEvent::KEY_DOWN, _keyDownListener);
    stage->removeEventListener(lumo::events::KeyboardEvent::KEY_UP, _keyUpListener);
  }
  _stage.reset();
  _keyListArray = nullptr;
  _keyListMap = nullptr;
}

} // namespace corvexa::input
