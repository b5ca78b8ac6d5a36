#include "corvexa/system/frontEnds/CameraFrontEnd.h"

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "runtime/Make.h"

namespace corvexa::system::frontEnds {

void CameraFrontEnd::init() {
  useBufferLocking = false;
  cameraAdded = runtime::make<util::CvxSignal1<Camera>>();
  cameraRemoved = runtime::make<util::CvxSignal1<Camera>>();
  cameraResized = runtime::make<util::CvxSignal1<Camera>>();
  list = std::make_shared<CvxCameraList>();
  defaults = std::make_shared<CvxCameraList>();
  CvxCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::resize() {
  for (int32_t i = 0; i < list->length(); i++) (*list)[i]->onResize();
}

uint32_t CameraFrontEnd::get_bgColor() const {
  return CvxG::camera ? CvxG::camera->bgColor : 0xFF000000u;
}

uint32_t CameraFrontEnd::set_bgColor(uint32_t color) {
  for (int32_t i = 0; i < list->length(); i++) (*list)[i]->bgColor = color;
  return color;
}

} // namespace corvexa::system::frontEnds
