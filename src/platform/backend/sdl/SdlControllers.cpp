/*
 * Keeps the open game controllers in one process-wide map keyed by SDL instance id and turns raw
 * readings into control values. acquireControllers has to succeed before openController does
 * anything; closeController drops one entry, and releaseControllers closes the rest and then stops
 * the subsystem. The map and the held flag are plain statics without a lock.
 */
#include "backend/sdl/SdlControllers.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "backend/sdl/SdlEvents.h"
#include "runtime/Utf16.h"
#include "runtime/Warning.h"

namespace backend::sdl {

namespace {

// Controls 0 to 5 are the axes in SDL's order, the last two being the triggers; button b is
// control 6 + b.
constexpr int32_t axisCount = 6;

std::map<int32_t, SDL_GameController*>& openControllers() {
  static std::map<int32_t, SDL_GameController*> controllers;
  return controllers;
}

bool& controllersHeld() {
  static bool held = false;
  return held;
}

} // namespace

bool acquireControllers() {
  static bool failed = false;  // tried once; the reason was reported then
  if (controllersHeld() || failed) return !failed;
  failed = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0;
  // Without controllers the program still runs; no gamepad ever arrives then.
  if (failed) runtime::warn(runtime::WarningArea::Kiln, std::string("no game controllers (") + SDL_GetError() + ")");
  controllersHeld() = !failed;
  return !failed;
}

void releaseControllers() {
  for (auto& [id, controller] : openControllers()) SDL_GameControllerClose(controller);
  openControllers().clear();
  if (!controllersHeld()) return;
  controllersHeld() = false;
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

double controlValue(int32_t control, int32_t raw) {
  if (control >= axisCount) return raw != 0 ? 1 : 0;
  // SDL's axes run from −32768 to 32767, so a stick fully left gives about −1.00003 and the clamp
  // brings it to −1; a trigger at 16384 gives about 0.5.
  const double value = static_cast<double>(raw) / 32767;
  const double low = control >= 4 ? 0 : -1;  // triggers rest at 0
  return std::clamp(value, low, 1.0);
}

bool openController(input::Event& added) {
  if (!controllersHeld() || !SDL_IsGameController(added.controller)) return false;
  SDL_GameController* controller = SDL_GameControllerOpen(added.controller);
  if (!controller) return false;
  const int32_t instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  auto [entry, fresh] = openControllers().emplace(instanceId, controller);
  if (!fresh) SDL_GameControllerClose(controller);  // already open: SDL counted a second reference
  // The event comes in with a device index, which shifts as devices come and go, and leaves with
  // the instance id that later axis, button and removal events carry.
  added.controller = instanceId;
  const char* name = SDL_GameControllerName(controller);
  added.name = name ? std::optional<std::string>(runtime::utf16::fromOutside(name)) : std::nullopt;
  for (int32_t axis = 0; axis < axisCount; ++axis)
    added.values[axis] =
        controlValue(axis, SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis)));
  for (int32_t button = 0; axisCount + button < input::controllerControlCount; ++button)
    added.values[axisCount + button] = controlValue(
        axisCount + button, SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)));
  return true;
}

void closeController(int32_t instanceId) {
  auto found = openControllers().find(instanceId);
  if (found == openControllers().end()) return;
  SDL_GameControllerClose(found->second);
  openControllers().erase(found);
}

} // namespace backend::sdl
