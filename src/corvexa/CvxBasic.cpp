/*
 * Hands out serial IDs and stores the life flags. destroy, kill and revive go through the virtual
 * setters, so an override of set_exists or set_alive sees those changes too.
 */
#include "corvexa/CvxBasic.h"

#include "corvexa/CvxCamera.h"
#include "runtime/Number.h"

namespace corvexa {

void CvxBasic::init() {
  ID = idEnumerator;
  // After 2147483647 the next ID is -2147483648, so IDs can turn negative and repeat.
  idEnumerator = runtime::wrapAdd(idEnumerator, 1);
}

void CvxBasic::destroy() {
  set_exists(false);
  _cameras = nullptr;
}

void CvxBasic::kill() {
  set_alive(false);
  set_exists(false);
}

void CvxBasic::revive() {
  set_alive(true);
  set_exists(true);
}

bool CvxBasic::set_visible(bool value) { return visible = value; }
bool CvxBasic::set_active(bool value) { return active = value; }
bool CvxBasic::set_exists(bool value) { return exists = value; }
bool CvxBasic::set_alive(bool value) { return alive = value; }

std::shared_ptr<CvxCameraList> CvxBasic::get_cameras() const { return camerasOrDefault(); }

const std::shared_ptr<CvxCameraList>& CvxBasic::camerasOrDefault() const {
  return _cameras ? _cameras : CvxCamera::_defaultCameras;
}

std::shared_ptr<CvxCameraList> CvxBasic::set_cameras(std::shared_ptr<CvxCameraList> value) {
  _cameras = std::move(value);
  // The parameter has been moved from, so the member is returned.
  return _cameras;
}

} // namespace corvexa
