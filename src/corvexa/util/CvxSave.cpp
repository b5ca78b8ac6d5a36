/*
 * Ties a save slot to one shared object of the platform's store and turns the store's own errors
 * into a false result. flush needs a bind that succeeded; its outcome goes through onDone, which
 * tells the callback.
 */
#include "corvexa/util/CvxSave.h"

#include "lumo/errors/Error.h"
#include "lumo/net/SharedObject.h"
#include "runtime/Exception.h"

namespace corvexa::util {

bool CvxSave::bind(const std::optional<std::string>& name, const std::optional<std::string>& path) {
  destroy();
  this->name = name;
  this->path = path;
  try {
    _sharedObject = lumo::net::SharedObject::getLocal(name, path);
  } catch (const runtime::Exception& exception) {
    // An exception that Error::of does not recognise is no refusal by the store and goes on to the
    // caller.
    if (!lumo::errors::Error::of(exception)) throw;
    destroy();
    return false;
  }
  data = _sharedObject->get_data();
  return true;
}

bool CvxSave::flush(int32_t /*minFileSize*/, OnComplete onComplete) {
  if (!_sharedObject) return false;
  _onComplete = std::move(onComplete);
  CvxSaveStatus status = CvxSaveStatus::PENDING;
  try {
    // Any result but 0 leaves the status PENDING, which onDone reports as false, just like ERROR.
    if (_sharedObject->flush() == 0) status = CvxSaveStatus::SUCCESS;
  } catch (const runtime::Exception& exception) {
    if (!lumo::errors::Error::of(exception)) throw;
    status = CvxSaveStatus::ERROR;
  }
  return onDone(status);
}

bool CvxSave::onDone(CvxSaveStatus status) {
  const bool success = status == CvxSaveStatus::SUCCESS;
  if (_onComplete) _onComplete(success);
  // Comes after the callback, because destroy clears it.
  if (_closeRequested) destroy();
  return success;
}

bool CvxSave::checkBinding() const { return _sharedObject != nullptr; }

void CvxSave::destroy() {
  _sharedObject = nullptr;
  data = nullptr;
  name.reset();
  path.reset();
  _onComplete = nullptr;
  _closeRequested = false;
}

} // namespace corvexa::util
