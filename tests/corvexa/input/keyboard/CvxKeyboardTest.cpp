/*
 * Sends key events through a running InputGame and checks what the keyboard reports after each
 * step. Most tests hand in key and character codes directly; one starts from SDL scancodes and so
 * covers the platform's translation too. An event shows in the key states only after game.step(),
 * and the just pressed and just released states last a single step, so the number of steps between
 * an event and its check matters.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "backend/sdl/SdlEvents.h"
#include "corvexa/CvxG.h"
#include "corvexa/input/CvxBaseKeyList.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/InputGame.h"
#include "corvexa/input/keyboard/CvxKey.h"
#include "corvexa/input/keyboard/CvxKeyboard.h"
#include "lumo/display/StageInput.h"

namespace {

using corvexa::CvxG;
using corvexa::input::CvxInput;
using corvexa::input::keyboard::CvxKey;
using corvexa::test::InputGame;

class KeyboardTest : public testing::Test {
protected:
  InputGame game;
  // Looks CvxG::keys up on each call, so the tests ask whichever keyboard is current.
  corvexa::input::keyboard::CvxKeyboard& keys() { return *CvxG::keys; }
  // Codes of every key reading JUST_PRESSED in this step.
  std::set<int32_t> justPressedCodes() {
    std::set<int32_t> codes;
    for (const auto& key : *keys()._keyListArray)
      if (key->current == CvxInput::JUST_PRESSED) codes.insert(key->ID);
    return codes;
  }
};

TEST_F(KeyboardTest, HasOneInputPerNamedKey) {
  // One less than the names below: ANY has a name but stands for no single key, so it has no input
  // in the list.
  EXPECT_EQ(keys()._keyListArray->length(), 93);
  EXPECT_EQ(CvxKey::fromStringMap().size(), 94u);  // with ANY
  EXPECT_EQ(keys()._keyListMap->count(301), 1u);
  for (int32_t unnamed : {44, 108, 111, 91, 144, 19}) EXPECT_EQ(keys()._keyListMap->count(unnamed), 0u) << unnamed;
}

// Character and key code together decide which key is meant. Key code 65 reads as 35 with
// character 0, as 97 with character 49, and stays 65 with character 97, a pair the table does not
// hold.
TEST_F(KeyboardTest, NativePairsResolveThroughTheCorrectionTable) {
  struct Case {
    int32_t charCode, keyCode, reads;  // reads -1: no key changes
  };
  const Case cases[] = {
      {0, 64, 45},    {0, 65, 35},    {0, 67, 34},    {0, 69, -1},    {0, 73, 33},    {0, 266, 46},
      {123, 222, 219}, {125, 187, 221}, {126, 233, 192}, {0, 80, 112},  {0, 81, 113},   {0, 82, 114},
      {0, 83, 115},   {0, 84, 116},   {0, 85, 117},   {0, 86, 118},   {0, 87, 119},   {0, 88, 120},
      {0, 89, 121},   {0, 90, 122},   {48, 224, 48},  {49, 38, 49},   {50, 233, 50},  {51, 34, 51},
      {52, 222, 52},  {53, 40, 53},   {54, 189, 54},  {55, 232, 55},  {56, 95, 56},   {57, 231, 57},
      {48, 64, 96},   {49, 65, 97},   {50, 66, 98},   {51, 67, 99},   {52, 68, 100},  {53, 69, 101},
      {54, 70, 102},  {55, 71, 103},  {56, 72, 104},  {57, 73, 105},  {42, 74, 106},  {43, 75, 107},
      {45, 77, 109},  {46, 78, 110},  {47, 79, 191},
      // Pairs not in the table keep their key code.
      {97, 65, 65},   {0, 301, 301},  {47, 111, -1},  {0, 91, -1},    {0, 144, -1},   {0, 44, -1},
  };
  // Equals the number of cases listed before the pairs that are not in the table, so an entry
  // added to the table without a case here fails.
  EXPECT_EQ(keys()._nativeCorrection.size(), 45u);
  for (const Case& c : cases) {
    game.keyDown(c.keyCode, c.charCode);
    game.step();
    std::set<int32_t> expected;
    if (c.reads != -1) expected.insert(c.reads);
    // Compares the whole set, so a second key changing along with the expected one fails as well.
    EXPECT_EQ(justPressedCodes(), expected) << c.charCode << "_" << c.keyCode;
    game.keyUp(c.keyCode, c.charCode);
    // The first step takes the key to just released and the second to released, so no state
    // carries over into the next case.
    game.step();
    game.step();
  }
}

// Every named key, from an SDL scancode through the platform's translation
// and the stage to the key list, by its name.
TEST_F(KeyboardTest, EveryNamedKeyArrivesFromItsScancode) {
  struct Case {
    SDL_Scancode scancode;
    const char* name;
  };
  std::vector<Case> cases;
  const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  // SDL numbers the letters consecutively, so the scancode can be counted up. The same holds for 1
  // to 9, their keypad twins and F1 to F12; both zeros come after the nines and are listed by
  // hand.
  for (int i = 0; i < 26; i++) cases.push_back({SDL_Scancode(SDL_SCANCODE_A + i), letters[i]});
  const char* digits[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
  const char* numpad[] = {"NUMPADONE", "NUMPADTWO", "NUMPADTHREE", "NUMPADFOUR", "NUMPADFIVE",
                          "NUMPADSIX", "NUMPADSEVEN", "NUMPADEIGHT", "NUMPADNINE"};
  for (int i = 0; i < 9; i++) {
    cases.push_back({SDL_Scancode(SDL_SCANCODE_1 + i), digits[i]});
    cases.push_back({SDL_Scancode(SDL_SCANCODE_KP_1 + i), numpad[i]});
  }
  const char* functions[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  for (int i = 0; i < 12; i++) cases.push_back({SDL_Scancode(SDL_SCANCODE_F1 + i), functions[i]});
  const Case others[] = {
      {SDL_SCANCODE_0, "ZERO"},           {SDL_SCANCODE_KP_0, "NUMPADZERO"},
      {SDL_SCANCODE_KP_MULTIPLY, "NUMPADMULTIPLY"}, {SDL_SCANCODE_KP_PLUS, "NUMPADPLUS"},
      {SDL_SCANCODE_KP_MINUS, "NUMPADMINUS"}, {SDL_SCANCODE_KP_PERIOD, "NUMPADPERIOD"},
      {SDL_SCANCODE_BACKSPACE, "BACKSPACE"}, {SDL_SCANCODE_TAB, "TAB"},
      {SDL_SCANCODE_RETURN, "ENTER"},      {SDL_SCANCODE_LSHIFT, "SHIFT"},
      {SDL_SCANCODE_RCTRL, "CONTROL"},     {SDL_SCANCODE_LALT, "ALT"},
      {SDL_SCANCODE_CAPSLOCK, "CAPSLOCK"}, {SDL_SCANCODE_ESCAPE, "ESCAPE"},
      {SDL_SCANCODE_SPACE, "SPACE"},       {SDL_SCANCODE_PAGEUP, "PAGEUP"},
      {SDL_SCANCODE_PAGEDOWN, "PAGEDOWN"}, {SDL_SCANCODE_END, "END"},
      {SDL_SCANCODE_HOME, "HOME"},         {SDL_SCANCODE_LEFT, "LEFT"},
      {SDL_SCANCODE_UP, "UP"},             {SDL_SCANCODE_RIGHT, "RIGHT"},
      {SDL_SCANCODE_DOWN, "DOWN"},         {SDL_SCANCODE_INSERT, "INSERT"},
      {SDL_SCANCODE_DELETE, "DELETE"},     {SDL_SCANCODE_SEMICOLON, "SEMICOLON"},
      {SDL_SCANCODE_EQUALS, "PLUS"},       {SDL_SCANCODE_COMMA, "COMMA"},
      {SDL_SCANCODE_MINUS, "MINUS"},       {SDL_SCANCODE_PERIOD, "PERIOD"},
      {SDL_SCANCODE_SLASH, "SLASH"},       {SDL_SCANCODE_GRAVE, "GRAVEACCENT"},
      {SDL_SCANCODE_LEFTBRACKET, "LBRACKET"}, {SDL_SCANCODE_BACKSLASH, "BACKSLASH"},
      {SDL_SCANCODE_RIGHTBRACKET, "RBRACKET"}, {SDL_SCANCODE_APOSTROPHE, "QUOTE"},
      {SDL_SCANCODE_PRINTSCREEN, "PRINTSCREEN"},
  };
  cases.insert(cases.end(), std::begin(others), std::end(others));
  // 26 letters, 18 digits, 12 function keys and 37 others make 93, the length of the key list, so
  // a key left out above is noticed.
  ASSERT_EQ(cases.size(), 93u);

  // Only the type and the scancode are filled in; the rest, the key symbol included, stays zero,
  // so the translation has to work from the scancode.
  auto send = [&](SDL_Scancode scancode, Uint32 type) {
    SDL_Event raw{};
    raw.type = type;
    raw.key.keysym.scancode = scancode;
    lumo::display::dispatchStageInput(*game.harness.stage, backend::sdl::translate(raw));
  };
  const auto& names = CvxKey::fromStringMap();
  for (const Case& c : cases) {
    // Each key goes through a full cycle: just pressed on the first step, only pressed on the
    // second, just released after the key up, and one more step to clear that before the next key.
    send(c.scancode, SDL_KEYDOWN);
    game.step();
    EXPECT_TRUE(keys().justPressed->check(c.name)) << c.name;
    // Checks by code what the line above checks by name, and that no other key went down with it.
    EXPECT_EQ(justPressedCodes(), std::set<int32_t>{names.at(c.name)}) << c.name;
    game.step();
    EXPECT_FALSE(keys().justPressed->check(c.name)) << c.name;
    EXPECT_TRUE(keys().pressed->check(c.name)) << c.name;
    send(c.scancode, SDL_KEYUP);
    game.step();
    EXPECT_TRUE(keys().justReleased->check(c.name)) << c.name;
    game.step();
  }
  // Keys the platform delivers without a name change nothing.
  for (SDL_Scancode unnamed : {SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_LGUI, SDL_SCANCODE_NUMLOCKCLEAR}) {
    send(unnamed, SDL_KEYDOWN);
    game.step();
    EXPECT_FALSE(keys().justPressed->get_ANY()) << unnamed;
  }
}

TEST_F(KeyboardTest, AnyAndNoneAskTheListOfTheState) {
  constexpr int32_t ANY = CvxKey::ANY, NONE = CvxKey::NONE;
  EXPECT_TRUE(keys().checkStatus(NONE, CvxInput::PRESSED));
  EXPECT_FALSE(keys().checkStatus(ANY, CvxInput::PRESSED));
  // NONE asks whether no key is in the given state, so it is false for RELEASED while the keys are
  // up.
  EXPECT_FALSE(keys().checkStatus(NONE, CvxInput::RELEASED));  // every key starts up
  EXPECT_TRUE(keys().checkStatus(ANY, CvxInput::RELEASED));
  game.keyDown(CvxKey::SPACE);
  game.step();
  EXPECT_TRUE(keys().checkStatus(ANY, CvxInput::JUST_PRESSED));
  // A key that has just gone down counts as PRESSED too, so both questions are true in the same
  // step.
  EXPECT_TRUE(keys().checkStatus(ANY, CvxInput::PRESSED));
  EXPECT_FALSE(keys().checkStatus(NONE, CvxInput::PRESSED));
  EXPECT_FALSE(keys().checkStatus(ANY, 7));
  // 7 is not a state. NONE does not turn into true here, although it is otherwise the opposite of
  // ANY.
  EXPECT_FALSE(keys().checkStatus(NONE, 7));
  EXPECT_FALSE(keys().checkStatus(CvxKey::SPACE, 7));
  EXPECT_FALSE(keys().checkStatus(111, CvxInput::RELEASED));  // no input for it
  runtime::Array<int32_t> anyKey{ANY};
  runtime::Array<int32_t> none{};
  EXPECT_TRUE(keys().checkKeyArrayState(&anyKey, CvxInput::JUST_PRESSED));
  // An empty list and a null one both answer false, even while a key is down.
  EXPECT_FALSE(keys().checkKeyArrayState(&none, CvxInput::JUST_PRESSED));
  EXPECT_FALSE(keys().checkKeyArrayState(nullptr, CvxInput::JUST_PRESSED));
  runtime::Array<int32_t> later{CvxKey::A, CvxKey::SPACE};
  // One matching key is enough, and it need not come first: A is up and SPACE has just been
  // pressed.
  EXPECT_TRUE(keys().checkKeyArrayState(&later, CvxInput::JUST_PRESSED));
  game.step();
  EXPECT_FALSE(keys().checkKeyArrayState(&anyKey, CvxInput::JUST_PRESSED));
  EXPECT_TRUE(keys().pressed->check("SPACE"));
  // An unknown name answers false and raises no error.
  EXPECT_FALSE(keys().pressed->check("NOSUCHKEY"));
}

// A key in preventDefaultKeys has its event stopped even while the keyboard is disabled, though
// the press is not recorded. SPACE is not in that list, so its event passes on.
TEST_F(KeyboardTest, DisabledKeysStillStopTheirEvents) {
  keys().preventDefaultKeys.push(CvxKey::TAB);
  keys().enabled = false;
  auto tab = game.key(lumo::events::KeyboardEvent::KEY_DOWN, CvxKey::TAB, 9);
  auto space = game.key(lumo::events::KeyboardEvent::KEY_DOWN, CvxKey::SPACE, 32);
  game.step();
  EXPECT_TRUE(tab->_immediatePropagationStopped());
  EXPECT_FALSE(space->_immediatePropagationStopped());
  EXPECT_FALSE(keys().justPressed->get_ANY());
  keys().enabled = true;
  // The same key is recorded once the keyboard is enabled again, so the silence before came from
  // the flag alone.
  game.keyDown(CvxKey::TAB, 9);
  game.step();
  EXPECT_TRUE(keys().justPressed->check("TAB"));
}

// No key up is sent: losing focus alone must release the key. It passes through just released for
// one step like any other release, so code waiting for that state still sees it.
TEST_F(KeyboardTest, LosingFocusReleasesHeldKeys) {
  game.keyDown(CvxKey::A, 97);
  game.step();
  game.step();
  game.harness.deactivate();
  game.harness.activate();
  game.step();
  EXPECT_TRUE(keys().justReleased->check("A"));
  game.step();
  EXPECT_TRUE(keys().released->check("A"));
  EXPECT_FALSE(keys().justReleased->get_ANY());
  game.keyDown(CvxKey::A, 97);  // the auto-repeat presses it again
  game.step();
  EXPECT_TRUE(keys().justPressed->check("A"));
}

TEST_F(KeyboardTest, ADestroyedKeyboardNoLongerListens) {
  // Keeps its own hold on the keyboard, which is still asked for its state after destroy().
  auto keyboard = CvxG::keys;
  // Checked before destroying, since the two checks afterwards would prove nothing if no listener
  // had been there.
  EXPECT_TRUE(game.harness.stage->hasEventListener(lumo::events::KeyboardEvent::KEY_DOWN));
  keyboard->destroy();
  EXPECT_FALSE(game.harness.stage->hasEventListener(lumo::events::KeyboardEvent::KEY_DOWN));
  EXPECT_FALSE(game.harness.stage->hasEventListener(lumo::events::KeyboardEvent::KEY_UP));
  game.keyDown(CvxKey::A, 97);
  game.step();
  // The event still reaches the stage, but with the listeners gone it no longer changes a key.
  EXPECT_FALSE(keyboard->checkStatus(CvxKey::ANY, CvxInput::JUST_PRESSED));
}

} // namespace
