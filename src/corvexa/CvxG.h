#pragma once
// The engine's global access point: class-wide values only, never
// instantiated. initStatics gives them their first values at start-up, init
// completes them when the game object is made, reset restores the timing and
// collision values at every game reset.
#include <cstdint>
#include <memory>
#include <optional>

#include "corvexa/CvxRenderMethod.h"
#include "runtime/Array.h"
#include "runtime/Callback.h"

namespace corvexa {
class CvxBasic;
class CvxCamera;
class CvxGame;
class CvxObject;
namespace input {
class CvxSwipe;
}
namespace input::keyboard {
class CvxKeyboard;
}
namespace input::mouse {
class CvxMouse;
}
namespace input::gamepad {
class CvxGamepadManager;
}
namespace math {
class CvxRandom;
class CvxRect;
}
namespace system {
class CvxVersion;
}
namespace system::frontEnds {
class BitmapFrontEnd;
class CameraFrontEnd;
class DebuggerFrontEnd;
class InputFrontEnd;
class PluginFrontEnd;
class SignalFrontEnd;
class SoundFrontEnd;
class VCRFrontEnd;
}
namespace system::scaleModes {
class BaseScaleMode;
}
namespace util {
class CvxSave;
}
} // namespace corvexa

namespace corvexa {

class CvxCamera;

class CvxG {
public:
  CvxG() = delete;

  // Every class-wide value gets its first value from resetStatics(), in one fixed order.
  static inline bool autoPause;      // pause while the window has no focus
  static inline bool fixedTimestep;  // fixed-length update steps
  static inline double timeScale;
  static inline int32_t worldDivisions;  // how often the collision tree may split
  static inline std::shared_ptr<CvxCamera> camera;  // the default camera; null until the first state switch
  static inline std::shared_ptr<system::CvxVersion> VERSION;
  static inline std::shared_ptr<CvxGame> game;
  static int32_t get_updateFramerate() { return updateFramerate; }
  static int32_t get_drawFramerate() { return drawFramerate; }
  static inline std::optional<CvxRenderMethod> renderMethod;  // none until init
  static inline bool renderBlit;
  static inline bool renderTile;
  static inline double elapsed;  // seconds of the current update step
  static inline double maxElapsed;
  static inline int32_t width;   // logical game size
  static inline int32_t height;
  static inline std::shared_ptr<system::scaleModes::BaseScaleMode> scaleMode;  // for the whole run
  static inline std::shared_ptr<math::CvxRect> worldBounds;
  static inline std::shared_ptr<util::CvxSave> save;
  static inline std::shared_ptr<math::CvxRandom> random;  // re-seeded at every game reset
  static std::shared_ptr<input::mouse::CvxMouse> get_mouse() { return mouse; }
  static inline std::shared_ptr<runtime::Array<std::shared_ptr<input::CvxSwipe>>> swipes;  // emptied after every step
  static inline std::shared_ptr<input::keyboard::CvxKeyboard> keys;
  static inline std::shared_ptr<input::gamepad::CvxGamepadManager> gamepads;
  static inline std::shared_ptr<system::frontEnds::InputFrontEnd> inputs;
  static inline std::shared_ptr<system::frontEnds::DebuggerFrontEnd> debugger;
  static inline std::shared_ptr<system::frontEnds::VCRFrontEnd> vcr;
  static inline std::shared_ptr<system::frontEnds::BitmapFrontEnd> bitmap;  // the graphics cache
  static inline std::shared_ptr<system::frontEnds::CameraFrontEnd> cameras;
  static inline std::shared_ptr<system::frontEnds::PluginFrontEnd> plugins;
  static inline int32_t initialWidth;
  static inline int32_t initialHeight;
  static inline double initialZoom;
  static inline std::shared_ptr<system::frontEnds::SoundFrontEnd> sound;
  static inline std::shared_ptr<system::frontEnds::SignalFrontEnd> signals;  // for the whole run

  // Start-up, once, before any game code: registers the engine's classes, then
  // gives the class-wide values their first values in a fixed order. Later
  // calls do nothing.
  static void initStatics();
  // Gives every class-wide value its first value again, dropping the game and
  // everything init made; a test starts each game from here.
  static void resetStatics();

  using OverlapNotify = runtime::Callback<void(const std::shared_ptr<CvxObject>&, const std::shared_ptr<CvxObject>&)>;
  using OverlapProcess = runtime::Callback<bool(const std::shared_ptr<CvxObject>&, const std::shared_ptr<CvxObject>&)>;
  // Hands every overlapping pair of the two (the current state when first is
  // missing; a group against itself when second is missing or the same) to
  // process, then to notify; true when some pair was accepted.
  static bool overlap(const std::shared_ptr<CvxBasic>& first = nullptr, const std::shared_ptr<CvxBasic>& second = nullptr,
                      const OverlapNotify& notify = nullptr, const OverlapProcess& process = nullptr);
  static void init(const std::shared_ptr<CvxGame>& game, int32_t width, int32_t height, double zoom);
  static void initRenderMethod();  // from the stage window's render-context type
  static void reset();             // the engine's part of a game reset
  static std::shared_ptr<input::mouse::CvxMouse> set_mouse(const std::shared_ptr<input::mouse::CvxMouse>& newMouse);
  static int32_t set_updateFramerate(int32_t rate);  // step length; raises the accumulator cap when needed
  static int32_t set_drawFramerate(int32_t rate);    // stage frame rate and the accumulator cap
  static bool set_fullscreen(bool value);

private:
  static inline int32_t updateFramerate;
  static inline int32_t drawFramerate;
  static inline std::shared_ptr<input::mouse::CvxMouse> mouse;
};

} // namespace corvexa
