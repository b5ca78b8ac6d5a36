/*
 * Maps a physical key to the pair of codes the program reports. keyCodesOf works out by offset the
 * runs that SDL numbers consecutively (letters, digits 1 to 9, F1 to F12, keypad 1 to 9) and asks
 * fixedCodes for the rest. Shift and CapsLock affect only the letters. Nothing is kept between
 * calls.
 */
#include "backend/sdl/SdlKeys.h"

#include <SDL.h>

#include "input/KeyCodes.h"

namespace backend::sdl {

namespace {

using Key = input::KeyCodes;

// What fixedCodes fills in; charCode is 0 for a key with no character code.
struct Codes {
  int32_t keyCode;
  int32_t charCode;
};

// Character codes are ASCII values, such as 42 for * and 127 for Delete. When the answer is false,
// codes is left untouched.
bool fixedCodes(int32_t scancode, Codes& codes) {
  switch (scancode) {
  // SDL numbers 0 after 9, on the main row and the keypad alike, so the two zeros lie outside the
  // runs counted from 1.
  case SDL_SCANCODE_0: codes = {Key::NUMBER_0, 48}; return true;
  case SDL_SCANCODE_KP_0: codes = {Key::NUMPAD_0, 48}; return true;
  case SDL_SCANCODE_KP_MULTIPLY: codes = {Key::NUMPAD_MULTIPLY, 42}; return true;
  case SDL_SCANCODE_KP_PLUS: codes = {Key::NUMPAD_ADD, 43}; return true;
  case SDL_SCANCODE_KP_MINUS: codes = {Key::NUMPAD_SUBTRACT, 45}; return true;
  case SDL_SCANCODE_KP_PERIOD: codes = {Key::NUMPAD_DECIMAL, 46}; return true;
  case SDL_SCANCODE_KP_DIVIDE: codes = {Key::NUMPAD_DIVIDE, 47}; return true;
  case SDL_SCANCODE_RETURN:
  case SDL_SCANCODE_KP_ENTER: codes = {Key::ENTER, 13}; return true;
  case SDL_SCANCODE_BACKSPACE: codes = {Key::BACKSPACE, 8}; return true;
  case SDL_SCANCODE_TAB: codes = {Key::TAB, 9}; return true;
  case SDL_SCANCODE_ESCAPE: codes = {Key::ESCAPE, 27}; return true;
  case SDL_SCANCODE_SPACE: codes = {Key::SPACE, 32}; return true;
  // Left and right Shift, Ctrl and Alt report the same codes, so a receiver cannot tell from them
  // which side was pressed.
  case SDL_SCANCODE_LSHIFT:
  case SDL_SCANCODE_RSHIFT: codes = {Key::SHIFT, 0}; return true;
  case SDL_SCANCODE_LCTRL:
  case SDL_SCANCODE_RCTRL: codes = {Key::CONTROL, 0}; return true;
  case SDL_SCANCODE_LALT:
  case SDL_SCANCODE_RALT: codes = {Key::ALTERNATE, 0}; return true;
  case SDL_SCANCODE_CAPSLOCK: codes = {Key::CAPS_LOCK, 0}; return true;
  case SDL_SCANCODE_PAGEUP: codes = {Key::PAGE_UP, 0}; return true;
  case SDL_SCANCODE_PAGEDOWN: codes = {Key::PAGE_DOWN, 0}; return true;
  case SDL_SCANCODE_END: codes = {Key::END, 0}; return true;
  case SDL_SCANCODE_HOME: codes = {Key::HOME, 0}; return true;
  case SDL_SCANCODE_LEFT: codes = {Key::LEFT, 0}; return true;
  case SDL_SCANCODE_UP: codes = {Key::UP, 0}; return true;
  case SDL_SCANCODE_RIGHT: codes = {Key::RIGHT, 0}; return true;
  case SDL_SCANCODE_DOWN: codes = {Key::DOWN, 0}; return true;
  case SDL_SCANCODE_INSERT: codes = {Key::INSERT, 0}; return true;
  case SDL_SCANCODE_DELETE: codes = {Key::DELETE, 127}; return true;
  case SDL_SCANCODE_SEMICOLON: codes = {Key::SEMICOLON, 59}; return true;
  case SDL_SCANCODE_EQUALS: codes = {Key::EQUAL, 61}; return true;
  case SDL_SCANCODE_COMMA: codes = {Key::COMMA, 44}; return true;
  case SDL_SCANCODE_MINUS: codes = {Key::MINUS, 45}; return true;
  case SDL_SCANCODE_PERIOD: codes = {Key::PERIOD, 46}; return true;
  case SDL_SCANCODE_SLASH: codes = {Key::SLASH, 47}; return true;
  case SDL_SCANCODE_GRAVE: codes = {Key::BACKQUOTE, 96}; return true;
  case SDL_SCANCODE_LEFTBRACKET: codes = {Key::LEFTBRACKET, 91}; return true;
  case SDL_SCANCODE_BACKSLASH: codes = {Key::BACKSLASH, 92}; return true;
  case SDL_SCANCODE_RIGHTBRACKET: codes = {Key::RIGHTBRACKET, 93}; return true;
  case SDL_SCANCODE_APOSTROPHE: codes = {Key::QUOTE, 39}; return true;
  case SDL_SCANCODE_PRINTSCREEN: codes = {Key::PRINT_SCREEN, 0}; return true;
  // Delivered, though the engine has no input for them.
  case SDL_SCANCODE_PAUSE: codes = {Key::PAUSE, 0}; return true;
  case SDL_SCANCODE_NUMLOCKCLEAR: codes = {Key::NUM_LOCK, 0}; return true;
  case SDL_SCANCODE_SCROLLLOCK: codes = {Key::SCROLL_LOCK, 0}; return true;
  // Unlike Shift, Ctrl and Alt, the two system keys keep separate codes.
  case SDL_SCANCODE_LGUI: codes = {input::kLeftSystemKey, 0}; return true;
  case SDL_SCANCODE_RGUI: codes = {input::kRightSystemKey, 0}; return true;
  case SDL_SCANCODE_APPLICATION: codes = {input::kMenuKey, 0}; return true;
  default: return false;
  }
}

} // namespace

bool keyCodesOf(int32_t scancode, bool shift, bool capsLock, int32_t& keyCode, int32_t& charCode) {
  Codes codes{};
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    keyCode = Key::A + (scancode - SDL_SCANCODE_A);
    // Shift and CapsLock cancel each other. ASCII lower case lies 32 above upper case, so this
    // counts on the letter key codes being upper-case ASCII: C is 67 and c is 99.
    charCode = shift != capsLock ? keyCode : keyCode + 32;
    return true;
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    // Key code and character are one value here: the scancode of 3 is 2 past that of 1 and gives
    // NUMBER_0 + 3.
    keyCode = charCode = Key::NUMBER_0 + 1 + (scancode - SDL_SCANCODE_1);
    return true;
  }
  // SDL numbers F13 and up elsewhere, so they fall through to fixedCodes and are not delivered.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    keyCode = Key::F1 + (scancode - SDL_SCANCODE_F1);
    charCode = 0;
    return true;
  }
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    keyCode = Key::NUMPAD_0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    // Keypad 5 gives 49 + 4 = 53, the character 5, whatever NumLock says.
    charCode = 49 + (scancode - SDL_SCANCODE_KP_1);
    return true;
  }
  if (!fixedCodes(scancode, codes)) return false;
  keyCode = codes.keyCode;
  charCode = codes.charCode;
  return true;
}

} // namespace backend::sdl
