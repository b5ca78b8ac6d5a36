#pragma once
// The one table of key codes: KeyboardEvent.keyCode by physical key at its US position. Back ends
// map their keys onto it; lumo's Keyboard gives it its public names.
#include <cstdint>

namespace input {

struct KeyCodes {
  static constexpr int32_t BACKSPACE = 8;
  static constexpr int32_t TAB = 9;
  static constexpr int32_t ENTER = 13;  // also the keypad's Enter
  static constexpr int32_t SHIFT = 16;
  static constexpr int32_t CONTROL = 17;
  static constexpr int32_t ALTERNATE = 18;
  static constexpr int32_t PAUSE = 19;
  static constexpr int32_t CAPS_LOCK = 20;
  static constexpr int32_t ESCAPE = 27;
  static constexpr int32_t SPACE = 32;
  static constexpr int32_t PAGE_UP = 33;
  static constexpr int32_t PAGE_DOWN = 34;
  static constexpr int32_t END = 35;
  static constexpr int32_t HOME = 36;
  static constexpr int32_t LEFT = 37;
  static constexpr int32_t UP = 38;
  static constexpr int32_t RIGHT = 39;
  static constexpr int32_t DOWN = 40;
  static constexpr int32_t INSERT = 45;
  static constexpr int32_t DELETE = 46;
  static constexpr int32_t NUMBER_0 = 48;  // … NUMBER_9 = 57
  static constexpr int32_t A = 65;         // … Z = 90
  static constexpr int32_t Z = 90;
  static constexpr int32_t NUMPAD_0 = 96;  // … NUMPAD_9 = 105
  static constexpr int32_t NUMPAD_MULTIPLY = 106;
  static constexpr int32_t NUMPAD_ADD = 107;
  static constexpr int32_t NUMPAD_SUBTRACT = 109;
  static constexpr int32_t NUMPAD_DECIMAL = 110;
  static constexpr int32_t NUMPAD_DIVIDE = 111;
  static constexpr int32_t F1 = 112;  // … F12 = 123
  static constexpr int32_t NUM_LOCK = 144;
  static constexpr int32_t SCROLL_LOCK = 145;
  static constexpr int32_t SEMICOLON = 186;
  static constexpr int32_t EQUAL = 187;
  static constexpr int32_t COMMA = 188;
  static constexpr int32_t MINUS = 189;
  static constexpr int32_t PERIOD = 190;
  static constexpr int32_t SLASH = 191;
  static constexpr int32_t BACKQUOTE = 192;
  static constexpr int32_t LEFTBRACKET = 219;
  static constexpr int32_t BACKSLASH = 220;
  static constexpr int32_t RIGHTBRACKET = 221;
  static constexpr int32_t QUOTE = 222;
  static constexpr int32_t PRINT_SCREEN = 301;
};

// Keys that are delivered but have no name in Keyboard.
inline constexpr int32_t kLeftSystemKey = 91;
inline constexpr int32_t kRightSystemKey = 92;
inline constexpr int32_t kMenuKey = 93;

} // namespace input
