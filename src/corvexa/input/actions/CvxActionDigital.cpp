/*
 * Builds the bindings for keys, mouse buttons and gamepad buttons and runs the callback when one
 * of them fires. The add methods return the action itself, so calls can be chained.
 */
#include "corvexa/input/actions/CvxActionDigital.h"

#include "corvexa/input/actions/CvxActionInputDigitalGamepad.h"
#include "corvexa/input/actions/CvxActionInputDigitalKeyboard.h"
#include "corvexa/input/actions/CvxActionInputDigitalMouse.h"
#include "runtime/Make.h"

namespace corvexa::input::actions {

void CvxActionDigital::init(const std::string& name, const Callback& callback) {
  CvxAction::init(CvxInputType::DIGITAL, name);
  this->callback = callback;
}

std::shared_ptr<CvxActionDigital> CvxActionDigital::add(const std::shared_ptr<CvxActionInputDigital>& input) {
  addGenericInput(input);
  return sharedAs<CvxActionDigital>();
}

std::shared_ptr<CvxActionDigital> CvxActionDigital::addKey(int32_t key, int32_t trigger) {
  // Each call makes a new binding object, so the duplicate test in addGenericInput, which looks
  // for the same object, does not merge two calls for the same key.
  return add(runtime::make<CvxActionInputDigitalKeyboard>(key, trigger));
}

std::shared_ptr<CvxActionDigital> CvxActionDigital::addMouse(int32_t button, int32_t trigger) {
  return add(runtime::make<CvxActionInputDigitalMouse>(button, trigger));
}

std::shared_ptr<CvxActionDigital> CvxActionDigital::addGamepad(int32_t button, int32_t trigger, int32_t gamepadID) {
  return add(runtime::make<CvxActionInputDigitalGamepad>(button, trigger, gamepadID));
}

bool CvxActionDigital::check() {
  const bool result = CvxAction::check();
  // A cached true counts too: a second check in the same tick runs the callback again.
  if (result && callback) callback(sharedAs<CvxActionDigital>());
  return result;
}

void CvxActionDigital::destroy() {
  callback = nullptr;
  CvxAction::destroy();
}

} // namespace corvexa::input::actions
