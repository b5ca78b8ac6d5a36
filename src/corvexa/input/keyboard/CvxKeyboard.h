#pragma once
// The engine's keyboard (CvxG::keys), first in the input list: one input per
// named key code, and a correction of the native (character code, key code)
// pairs that some systems send for keys the rest of the engine knows by
// another code.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "corvexa/input/CvxKeyManager.h"

namespace corvexa::input::keyboard {

class CvxKeyboard : public CvxKeyManager {
  friend runtime::Access;

protected:
  CvxKeyboard() = default;

public:

  void init();

  int32_t resolveKeyCode(const lumo::events::KeyboardEvent& event) override;

  // State below is read by tests and friends; not part of the interface.
  std::unordered_map<std::string, int32_t> _nativeCorrection;  // "charCode_keyCode" to the code used instead
};

} // namespace corvexa::input::keyboard
