/*
 * Gives each key a compile-time integer code, taken from the platform's table so that codes in key
 * events can be compared with these names directly. Letters, digits, function keys and numpad
 * digits are counted up from the first key of their run, while the remaining keys are copied one
 * by one. The two pseudo codes are the only values set here by hand. The same names are offered as
 * text through fromStringMap(), which the keyboard walks to create its inputs, so a new constant
 * also needs an entry there to get an input.
 */
#pragma once
// Key codes by name: the platform's key codes the keyboard has inputs for,
// and the pseudo codes ANY (any key) and NONE (no key).
#include <cstdint>
#include <map>
#include <string>

#include "lumo/ui/Keyboard.h"

namespace corvexa::input::keyboard {

class CvxKey {
  using Keys = lumo::ui::Keyboard;  // the platform's one key table

public:
  // The class only groups constants and a static lookup, so no instance can be made.
  CvxKey() = delete;

  // The pseudo codes are negative and stand for no single key, so CvxKeyboard::init() creates no
  // input for either. ANY can be looked up by name in fromStringMap(), NONE cannot. The keyboard's
  // correction table uses NONE as the result for a native pair that should count as no key.
  static constexpr int32_t ANY = -2;
  static constexpr int32_t NONE = -1;
  // The letters rely on the platform numbering A to Z without gaps: Z is A + 25. The offset is the
  // letter's place in the alphabet counted from 0, so a wrong offset would silently name another
  // letter.
  static constexpr int32_t A = Keys::A;
  static constexpr int32_t B = Keys::A + 1;
  static constexpr int32_t C = Keys::A + 2;
  static constexpr int32_t D = Keys::A + 3;
  static constexpr int32_t E = Keys::A + 4;
  static constexpr int32_t F = Keys::A + 5;
  static constexpr int32_t G = Keys::A + 6;
  static constexpr int32_t H = Keys::A + 7;
  static constexpr int32_t I = Keys::A + 8;
  static constexpr int32_t J = Keys::A + 9;
  static constexpr int32_t K = Keys::A + 10;
  static constexpr int32_t L = Keys::A + 11;
  static constexpr int32_t M = Keys::A + 12;
  static constexpr int32_t N = Keys::A + 13;
  static constexpr int32_t O = Keys::A + 14;
  static constexpr int32_t P = Keys::A + 15;
  static constexpr int32_t Q = Keys::A + 16;
  static constexpr int32_t R = Keys::A + 17;
  static constexpr int32_t S = Keys::A + 18;
  static constexpr int32_t T = Keys::A + 19;
  static constexpr int32_t U = Keys::A + 20;
  static constexpr int32_t V = Keys::A + 21;
  static constexpr int32_t W = Keys::A + 22;
  static constexpr int32_t X = Keys::A + 23;
  static constexpr int32_t Y = Keys::A + 24;
  static constexpr int32_t Z = Keys::A + 25;
  // Digits are spelled out because a C++ identifier cannot begin with a digit. The offset equals
  // the digit, so SEVEN is NUMBER_0 + 7. These are separate from the numpad digits further down,
  // and code that accepts either has to test both.
  static constexpr int32_t ZERO = Keys::NUMBER_0;
  static constexpr int32_t ONE = Keys::NUMBER_0 + 1;
  static constexpr int32_t TWO = Keys::NUMBER_0 + 2;
  static constexpr int32_t THREE = Keys::NUMBER_0 + 3;
  static constexpr int32_t FOUR = Keys::NUMBER_0 + 4;
  static constexpr int32_t FIVE = Keys::NUMBER_0 + 5;
  static constexpr int32_t SIX = Keys::NUMBER_0 + 6;
  static constexpr int32_t SEVEN = Keys::NUMBER_0 + 7;
  static constexpr int32_t EIGHT = Keys::NUMBER_0 + 8;
  static constexpr int32_t NINE = Keys::NUMBER_0 + 9;
  // Here the offset is one less than the number in the name: F12 is F1 + 11.
  static constexpr int32_t F1 = Keys::F1;
  static constexpr int32_t F2 = Keys::F1 + 1;
  static constexpr int32_t F3 = Keys::F1 + 2;
  static constexpr int32_t F4 = Keys::F1 + 3;
  static constexpr int32_t F5 = Keys::F1 + 4;
  static constexpr int32_t F6 = Keys::F1 + 5;
  static constexpr int32_t F7 = Keys::F1 + 6;
  static constexpr int32_t F8 = Keys::F1 + 7;
  static constexpr int32_t F9 = Keys::F1 + 8;
  static constexpr int32_t F10 = Keys::F1 + 9;
  static constexpr int32_t F11 = Keys::F1 + 10;
  static constexpr int32_t F12 = Keys::F1 + 11;
  // As with the main digits, the offset is the digit itself, counted from the numpad's own zero:
  // NUMPADNINE is NUMPAD_0 + 9.
  static constexpr int32_t NUMPADZERO = Keys::NUMPAD_0;
  static constexpr int32_t NUMPADONE = Keys::NUMPAD_0 + 1;
  static constexpr int32_t NUMPADTWO = Keys::NUMPAD_0 + 2;
  static constexpr int32_t NUMPADTHREE = Keys::NUMPAD_0 + 3;
  static constexpr int32_t NUMPADFOUR = Keys::NUMPAD_0 + 4;
  static constexpr int32_t NUMPADFIVE = Keys::NUMPAD_0 + 5;
  static constexpr int32_t NUMPADSIX = Keys::NUMPAD_0 + 6;
  static constexpr int32_t NUMPADSEVEN = Keys::NUMPAD_0 + 7;
  static constexpr int32_t NUMPADEIGHT = Keys::NUMPAD_0 + 8;
  static constexpr int32_t NUMPADNINE = Keys::NUMPAD_0 + 9;
  // The numpad's operators are copied singly, not counted on from the digits. Division has no name
  // here; the keyboard's correction table turns that key into SLASH.
  static constexpr int32_t NUMPADMULTIPLY = Keys::NUMPAD_MULTIPLY;
  static constexpr int32_t NUMPADPLUS = Keys::NUMPAD_ADD;
  static constexpr int32_t NUMPADMINUS = Keys::NUMPAD_SUBTRACT;
  static constexpr int32_t NUMPADPERIOD = Keys::NUMPAD_DECIMAL;
  static constexpr int32_t BACKSPACE = Keys::BACKSPACE;
  static constexpr int32_t TAB = Keys::TAB;
  static constexpr int32_t ENTER = Keys::ENTER;
  static constexpr int32_t SHIFT = Keys::SHIFT;
  static constexpr int32_t CONTROL = Keys::CONTROL;
  static constexpr int32_t ALT = Keys::ALTERNATE;
  static constexpr int32_t CAPSLOCK = Keys::CAPS_LOCK;
  static constexpr int32_t ESCAPE = Keys::ESCAPE;
  static constexpr int32_t SPACE = Keys::SPACE;
  static constexpr int32_t PAGEUP = Keys::PAGE_UP;
  static constexpr int32_t PAGEDOWN = Keys::PAGE_DOWN;
  static constexpr int32_t END = Keys::END;
  static constexpr int32_t HOME = Keys::HOME;
  static constexpr int32_t LEFT = Keys::LEFT;
  static constexpr int32_t UP = Keys::UP;
  static constexpr int32_t RIGHT = Keys::RIGHT;
  static constexpr int32_t DOWN = Keys::DOWN;
  static constexpr int32_t INSERT = Keys::INSERT;
  static constexpr int32_t DELETE = Keys::DELETE;
  static constexpr int32_t SEMICOLON = Keys::SEMICOLON;
  // PLUS is the platform's EQUAL key, named after the other character on it. It is a different
  // constant from NUMPADPLUS.
  static constexpr int32_t PLUS = Keys::EQUAL;
  static constexpr int32_t COMMA = Keys::COMMA;
  static constexpr int32_t MINUS = Keys::MINUS;
  static constexpr int32_t PERIOD = Keys::PERIOD;
  static constexpr int32_t SLASH = Keys::SLASH;
  static constexpr int32_t GRAVEACCENT = Keys::BACKQUOTE;
  static constexpr int32_t LBRACKET = Keys::LEFTBRACKET;
  static constexpr int32_t BACKSLASH = Keys::BACKSLASH;
  static constexpr int32_t RBRACKET = Keys::RIGHTBRACKET;
  static constexpr int32_t QUOTE = Keys::QUOTE;
  static constexpr int32_t PRINTSCREEN = Keys::PRINT_SCREEN;

  // Every name above but NONE, with its code; built on first use, never changed.
  static const std::map<std::string, int32_t>& fromStringMap();
};

} // namespace corvexa::input::keyboard
