#pragma once
// The game's cameras (CvxG::cameras): every camera in the order it was added,
// the default draw targets, and the signals that announce cameras coming,
// going and changing size.
#include <cstdint>
#include <memory>

#include "corvexa/CvxBasic.h"
#include "corvexa/util/CvxSignal.h"
#include "runtime/Object.h"

namespace corvexa::system::frontEnds {

class CameraFrontEnd : public runtime::Object {
  friend runtime::Access;

protected:
  CameraFrontEnd() = default;

public:
  using Camera = std::shared_ptr<CvxCamera>;
  using CameraSignal = std::shared_ptr<util::CvxSignal1<Camera>>;

  std::shared_ptr<CvxCameraList> list;      // a camera's index here is its ID right after it is added
  std::shared_ptr<CvxCameraList> defaults;  // the very list CvxCamera::_defaultCameras holds
  CameraSignal cameraAdded;
  CameraSignal cameraRemoved;
  CameraSignal cameraResized;  // dispatched by a camera whenever its size or scale is set
  bool useBufferLocking = false;  // blit mode: lock each camera's buffer while a frame is drawn

  void init();

  // Puts the camera's sprite just below the game object's input container,
  // lists it (and, with the flag, draws to it by default) and numbers it.
  Camera add(const Camera& camera, bool defaultDrawTarget = true);
  // A camera that is null or not listed is left alone.
  void remove(Camera camera, bool destroy = true);
  // Every camera leaves; the given one, or a new one of the game's size, becomes CvxG::camera.
  void reset(Camera newCamera = nullptr);
  void resize();  // every camera re-applies its scale after the window was measured

  // The default camera's, or opaque black without one.
  uint32_t get_bgColor() const;
  uint32_t set_bgColor(uint32_t color);  // every listed camera takes it
};

} // namespace corvexa::system::frontEnds
