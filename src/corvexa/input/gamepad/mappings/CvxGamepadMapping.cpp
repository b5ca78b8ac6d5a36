/*
 * Supplies the defaults that models override: no raw ids, no flipped axes, and an attachment that
 * is only stored.
 */
#include "corvexa/input/gamepad/mappings/CvxGamepadMapping.h"

#include "corvexa/input/gamepad/CvxGamepadInputID.h"

namespace corvexa::input::gamepad::mappings {

// The attachment is stored before initValues, so an override can already read it there. Without
// one, set_attachment is not called and the attachment stays NONE.
void CvxGamepadMapping::init(std::optional<CvxGamepadAttachment> attachment) {
  runtime::Object::init();
  if (attachment) set_attachment(*attachment);
  initValues();
}

int32_t CvxGamepadMapping::getRawID(int32_t) const { return -1; }

bool CvxGamepadMapping::isAxisFlipped(int32_t) const { return false; }

CvxGamepadAttachment CvxGamepadMapping::set_attachment(CvxGamepadAttachment attachment) {
  attachment_ = attachment;
  return attachment;
}

// Returns the shared record itself, or null when the model has no such stick.
id::StickRecord CvxGamepadMapping::getAnalogStick(int32_t logicalID) const {
  if (logicalID == CvxGamepadInputID::LEFT_ANALOG_STICK) return leftStick;
  if (logicalID == CvxGamepadInputID::RIGHT_ANALOG_STICK) return rightStick;
  return nullptr;
}

} // namespace corvexa::input::gamepad::mappings
