#include "backend/sdl/SdlKeys.h"

#include <SDL.h>

namespace backend::sdl {

namespace {

struct Codes {
  int32_t keyCode;
  int32_t charCode;
};

bool fixedCodes(int32_t scancode, Codes& codes) {
  switch (scancode) {
  case SDL_SCANCODE_0: codes = {48, 48}; return true;
  case SDL_SCANCODE_KP_0: codes = {96, 48}; return true;
  case SDL_SCANCODE_KP_MULTIPLY: codes = {106, 42}; return true;
  case SDL_SCANCODE_KP_PLUS: codes = {107, 43}; return true;
  case SDL_SCANCODE_KP_MINUS: codes = {109, 45}; return true;
  case SDL_SCANCODE_KP_PERIOD: codes = {110, 46}; return true;
  case SDL_SCANCODE_KP_DIVIDE: codes = {111, 47}; return true;
  case SDL_SCANCODE_RETURN:
  case SDL_SCANCODE_KP_ENTER: codes = {13, 13}; return true;
  case SDL_SCANCODE_BACKSPACE: codes = {8, 8}; return true;
  case SDL_SCANCODE_TAB: codes = {9, 9}; return true;
  case SDL_SCANCODE_ESCAPE: codes = {27, 27}; return true;
  case SDL_SCANCODE_SPACE: codes = {32, 32}; return true;
  case SDL_SCANCODE_LSHIFT:
  case SDL_SCANCODE_RSHIFT: codes = {16, 0}; return true;
  case SDL_SCANCODE_LCTRL:
  case SDL_SCANCODE_RCTRL: codes = {17, 0}; return true;
  case SDL_SCANCODE_LALT:
  case SDL_SCANCODE_RALT: codes = {18, 0}; return true;
  case SDL_SCANCODE_CAPSLOCK: codes = {20, 0}; return true;
  case SDL_SCANCODE_PAGEUP: codes = {33, 0}; return true;
  case SDL_SCANCODE_PAGEDOWN: codes = {34, 0}; return true;
  case SDL_SCANCODE_END: codes = {35, 0}; return true;
  case SDL_SCANCODE_HOME: codes = {36, 0}; return true;
  case SDL_SCANCODE_LEFT: codes = {37, 0}; return true;
  case SDL_SCANCODE_UP: codes = {38, 0}; return true;
  case SDL_SCANCODE_RIGHT: codes = {39, 0}; return true;
  case SDL_SCANCODE_DOWN: codes = {40, 0}; return true;
  case SDL_SCANCODE_INSERT: codes = {45, 0}; return true;
  case SDL_SCANCODE_DELETE: codes = {46, 127}; return true;
  case SDL_SCANCODE_SEMICOLON: codes = {186, 59}; return true;
  case SDL_SCANCODE_EQUALS: codes = {187, 61}; return true;
  case SDL_SCANCODE_COMMA: codes = {188, 44}; return true;
  case SDL_SCANCODE_MINUS: codes = {189, 45}; return true;
  case SDL_SCANCODE_PERIOD: codes = {190, 46}; return true;
  case SDL_SCANCODE_SLASH: codes = {191, 47}; return true;
  case SDL_SCANCODE_GRAVE: codes = {192, 96}; return true;
  case SDL_SCANCODE_LEFTBRACKET: codes = {219, 91}; return true;
  case SDL_SCANCODE_BACKSLASH: codes = {220, 92}; return true;
  case SDL_SCANCODE_RIGHTBRACKET: codes = {221, 93}; return true;
  case SDL_SCANCODE_APOSTROPHE: codes = {222, 39}; return true;
  case SDL_SCANCODE_PRINTSCREEN: codes = {301, 0}; return true;
  // Delivered, though the engine has no input for them.
  case SDL_SCANCODE_PAUSE: codes = {19, 0}; return true;
  case SDL_SCANCODE_NUMLOCKCLEAR: codes = {144, 0}; return true;
  case SDL_SCANCODE_SCROLLLOCK: codes = {145, 0}; return true;
  case SDL_SCANCODE_LGUI: codes = {91, 0}; return true;
  case SDL_SCANCODE_RGUI: codes = {92, 0}; return true;
  case SDL_SCANCODE_APPLICATION: codes = {93, 0}; return true;
  default: return false;
  }
}

} // namespace

bool keyCodesOf(int32_t scancode, bool shift, bool capsLock, int32_t& keyCode, int32_t& charCode) {
  Codes codes{};
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    keyCode = 65 + (scancode - SDL_SCANCODE_A);
    charCode = shift != capsLock ? keyCode : keyCode + 32;
    return true;
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    keyCode = charCode = 49 + (scancode - SDL_SCANCODE_1);
    return true;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    keyCode = 112 + (scancode - SDL_SCANCODE_F1);
    charCode = 0;
    return true;
  }
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    keyCode = 97 + (scancode - SDL_SCANCODE_KP_1);
    charCode = 49 + (scancode - SDL_SCANCODE_KP_1);
    return true;
  }
  if (!fixedCodes(scancode, codes)) return false;
  keyCode = codes.keyCode;
  charCode = codes.charCode;
  return true;
}

} // namespace backend::sdl
