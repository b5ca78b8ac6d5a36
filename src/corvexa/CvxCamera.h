#pragma once
// A viewport that collects the draw batches of a frame. So far only the
// class-wide defaults that every engine object relies on.
#include <memory>

#include "corvexa/CvxBasic.h"

namespace corvexa {

class CvxCamera : public CvxBasic {
public:
  // Where objects without cameras of their own draw; set by the camera front
  // end, swapped by a drawing group for the length of its draw.
  static inline std::shared_ptr<CvxCameraList> _defaultCameras;
  static inline double defaultZoom = 1.0;  // the zoom of a camera made without one; CvxG.init sets the game's
};

} // namespace corvexa
