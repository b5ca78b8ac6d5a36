#pragma once
// Input from the window system as plain values, whichever back end read it: what the loop hands
// to the window, the game devices and the stage. Kinds the platform does not handle come out as
// Other and are dropped by the loop.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace input {

// A game controller's controls: six axes, then fifteen buttons, in SDL's order.
constexpr int32_t controllerControlCount = 21;

struct Event {
  enum class Kind {
    Quit, FocusGained, FocusLost, SizeChanged, Close, Leave,
    KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, MouseWheel,
    ControllerAdded, ControllerRemoved, ControllerControl,
    Other
  };
  enum class Button { None, Left, Middle, Right };

  Kind kind = Kind::Other;
  uint32_t windowId = 0;
  int32_t width = 0;   // SizeChanged: the new client size in window pixels
  int32_t height = 0;

  // KeyDown, KeyUp: codes from the physical key; a held key repeats as further KeyDowns.
  int32_t keyCode = 0;
  int32_t charCode = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool repeat = false;

  // Mouse: the pointer in window pixels (a wheel event has none) and the wheel's steps.
  Button button = Button::None;
  bool hasPosition = false;
  double x = 0;
  double y = 0;
  int32_t delta = 0;

  // Controllers: SDL's instance id (ControllerAdded from the raw queue: the device index until opened).
  int32_t controller = -1;
  int32_t control = -1;  // ControllerControl: 0…20
  double value = 0;      // ControllerControl: sticks −1…1, triggers 0…1, buttons 0 or 1
  std::optional<std::string> name;                       // ControllerAdded: the controller's name, if any
  std::array<double, controllerControlCount> values{};   // ControllerAdded: every control as it is
};

} // namespace input
