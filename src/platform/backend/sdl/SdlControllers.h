#pragma once
// Open game controllers by SDL instance id, and the normalised value of a control.
#include <cstdint>

#include "input/InputEvent.h"

namespace backend::sdl {

// Starts SDL's game-controller subsystem once for the process; false when it cannot run
// (said once on standard error, and not tried again).
bool acquireControllers();
// Closes every controller and stops the subsystem (at the end of the program).
void releaseControllers();

// Opens the controller that a raw ControllerAdded event names by device index and fills in its
// instance id, name and control values; false when it cannot be opened.
bool openController(input::Event& added);
// Closes a controller opened by openController; an unknown id is left alone.
void closeController(int32_t instanceId);

// SDL's raw reading of control 0…20 as the platform reports it: sticks clamped to −1…1,
// triggers to 0…1 (0 at rest), buttons 0 or 1.
double controlValue(int32_t control, int32_t raw);

} // namespace backend::sdl
