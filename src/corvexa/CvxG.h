#pragma once
// The engine's global access point: class-wide values only, never instantiated.
#include <cstdint>
#include <memory>

namespace corvexa::math {
class CvxRandom;
}
namespace corvexa::system::frontEnds {
class BitmapFrontEnd;
class CameraFrontEnd;
class SignalFrontEnd;
}
namespace corvexa::system::scaleModes {
class BaseScaleMode;
}

namespace corvexa {

class CvxCamera;

class CvxG {
public:
  CvxG() = delete;

  static inline std::shared_ptr<CvxCamera> camera;  // the default camera; null until the first state switch
  static inline bool renderBlit = false;            // the cameras draw into bitmaps
  static inline bool renderTile = false;            // the cameras batch quads
  static inline int32_t width = 0;                  // logical size
  static inline int32_t height = 0;
  static inline std::shared_ptr<system::scaleModes::BaseScaleMode> scaleMode;  // for the whole run
  static inline std::shared_ptr<math::CvxRandom> random;  // re-seeded at every game reset
  static inline std::shared_ptr<system::frontEnds::BitmapFrontEnd> bitmap;     // the graphics cache
  static inline std::shared_ptr<system::frontEnds::CameraFrontEnd> cameras;
  static inline int32_t initialWidth = 0;  // the size and zoom the game was made with
  static inline int32_t initialHeight = 0;
  static inline double initialZoom = 0;
  static inline std::shared_ptr<system::frontEnds::SignalFrontEnd> signals;  // for the whole run

  // Gives the statics their first values in their fixed order; start-up calls
  // it once before any game code, later calls do nothing.
  static void initStatics();
};

} // namespace corvexa
