/*
 * Sets up one input for each named key and translates key events into the codes those inputs are
 * registered under. init() has to run before events are resolved, since it fills the correction
 * table that resolveKeyCode() searches.
 */
#include "corvexa/input/keyboard/CvxKeyboard.h"

#include "corvexa/input/keyboard/CvxKey.h"
#include "corvexa/input/keyboard/CvxKeyList.h"
#include "lumo/events/KeyboardEvent.h"
#include "runtime/Make.h"

namespace corvexa::input::keyboard {

namespace {

CvxKeyManager::KeyList makeKeyList(int32_t status, const std::shared_ptr<CvxKeyManager>& manager) {
  return runtime::make<CvxKeyList>(status, manager);
}

} // namespace

void CvxKeyboard::init() {
  CvxKeyManager::init(makeKeyList);
  // The pseudo codes are skipped because they stand for no single key that an input could follow.
  for (const auto& [name, code] : CvxKey::fromStringMap())
    if (code != CvxKey::ANY && code != CvxKey::NONE) addKey(code);
  // "0_69" maps to NONE, a code without an input here, so that pair matches no key. "47_79"
  // becomes SLASH because CvxKey has no name for a numpad slash.
  _nativeCorrection = {
      {"0_64", CvxKey::INSERT},         {"0_65", CvxKey::END},          {"0_67", CvxKey::PAGEDOWN},
      {"0_69", CvxKey::NONE},           {"0_73", CvxKey::PAGEUP},       {"0_266", CvxKey::DELETE},
      {"123_222", CvxKey::LBRACKET},    {"125_187", CvxKey::RBRACKET},  {"126_233", CvxKey::GRAVEACCENT},
      {"0_80", CvxKey::F1},             {"0_81", CvxKey::F2},           {"0_82", CvxKey::F3},
      {"0_83", CvxKey::F4},             {"0_84", CvxKey::F5},           {"0_85", CvxKey::F6},
      {"0_86", CvxKey::F7},             {"0_87", CvxKey::F8},           {"0_88", CvxKey::F9},
      {"0_89", CvxKey::F10},            {"0_90", CvxKey::F11},          {"48_224", CvxKey::ZERO},
      {"49_38", CvxKey::ONE},           {"50_233", CvxKey::TWO},        {"51_34", CvxKey::THREE},
      {"52_222", CvxKey::FOUR},         {"53_40", CvxKey::FIVE},        {"54_189", CvxKey::SIX},
      {"55_232", CvxKey::SEVEN},        {"56_95", CvxKey::EIGHT},       {"57_231", CvxKey::NINE},
      {"48_64", CvxKey::NUMPADZERO},    {"49_65", CvxKey::NUMPADONE},   {"50_66", CvxKey::NUMPADTWO},
      {"51_67", CvxKey::NUMPADTHREE},   {"52_68", CvxKey::NUMPADFOUR},  {"53_69", CvxKey::NUMPADFIVE},
      {"54_70", CvxKey::NUMPADSIX},     {"55_71", CvxKey::NUMPADSEVEN}, {"56_72", CvxKey::NUMPADEIGHT},
      {"57_73", CvxKey::NUMPADNINE},    {"42_74", CvxKey::NUMPADMULTIPLY}, {"43_75", CvxKey::NUMPADPLUS},
      {"45_77", CvxKey::NUMPADMINUS},   {"46_78", CvxKey::NUMPADPERIOD}, {"47_79", CvxKey::SLASH},
  };
}

int32_t CvxKeyboard::resolveKeyCode(const lumo::events::KeyboardEvent& event) {
  // Both codes are needed: 233 becomes TWO with character 50 but GRAVEACCENT with 126. The
  // underscore keeps pairs such as 1, 23 and 12, 3 apart. A pair that is not listed keeps the
  // event's own key code.
  auto found = _nativeCorrection.find(std::to_string(event.get_charCode()) + "_" + std::to_string(event.get_keyCode()));
  return found == _nativeCorrection.end() ? event.get_keyCode() : found->second;
}

} // namespace corvexa::input::keyboard
