#pragma once
// A keyboard input manager: one input per known key code, driven by the
// stage's "keyDown" and "keyUp", asked by key code with the pseudo codes
// ANY (-2) and NONE (-1), and through four key lists by state.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "corvexa/input/ICvxInputManager.h"
#include "lumo/events/EventDispatcher.h"
#include "runtime/Array.h"
#include "runtime/Callback.h"
#include "runtime/Object.h"

namespace lumo::events {
class KeyboardEvent;
}

namespace corvexa::input {

class CvxBaseKeyList;
class CvxInput;

class CvxKeyManager : public runtime::Object, public ICvxInputManager {
  friend runtime::Access;

protected:
  CvxKeyManager() = default;

public:
  using KeyList = std::shared_ptr<CvxBaseKeyList>;
  using KeyListFactory = runtime::Callback<KeyList(int32_t status, const std::shared_ptr<CvxKeyManager>& manager)>;
  using KeyArray = std::shared_ptr<runtime::Array<std::shared_ptr<CvxInput>>>;
  using KeyMap = std::shared_ptr<std::unordered_map<int32_t, std::shared_ptr<CvxInput>>>;

  bool enabled = true;  // while false, key events change no state (prevent-default still runs)
  runtime::Array<int32_t> preventDefaultKeys;  // keys whose events stop in the event flow
  KeyList pressed;
  KeyList justPressed;
  KeyList released;
  KeyList justReleased;

  // Listens to the stage of the root clip, then makes the four lists; a null
  // factory throws the null-function error.
  void init(const KeyListFactory& keyListFactory);

  virtual void onKeyUp(lumo::events::Event& event);
  virtual void onKeyDown(lumo::events::Event& event);
  virtual int32_t resolveKeyCode(const lumo::events::KeyboardEvent& event);  // the event's keyCode here

  void handlePreventDefaultKeys(int32_t keyCode, lumo::events::Event& event);
  bool checkStatus(int32_t keyCode, int32_t status) const;
  bool checkKeyArrayState(const runtime::Array<int32_t>* keys, int32_t state) const;  // null: false

  void destroy() override;  // also stops listening to the stage
  void reset() override;    // releases every key
  void update() override;
  void onFocus() override {}
  void onFocusLost() override;  // as reset

  // State below is read by tests and friends; not part of the interface.
  KeyArray _keyListArray;  // every input in creation order; null after destroy
  KeyMap _keyListMap;      // key code to input; null after destroy

protected:
  void addKey(int32_t keyCode);  // a new input for the code, in both containers

private:
  void onKey(lumo::events::Event& event, bool down);
  std::shared_ptr<CvxInput> inputFor(int32_t keyCode) const;

  std::weak_ptr<lumo::events::EventDispatcher> _stage;  // where the listeners are
  lumo::events::Listener _keyDownListener;
  lumo::events::Listener _keyUpListener;
};

} // namespace corvexa::input
