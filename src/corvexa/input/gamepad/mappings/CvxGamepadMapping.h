#pragma once
// What a model's controls mean: logical ids to raw ids, flipped axes, the
// sticks, motion and pointer support. The base maps nothing.
#include <cstdint>
#include <optional>

#include "corvexa/input/gamepad/CvxGamepadEnums.h"
#include "corvexa/input/gamepad/id/RawIDs.h"
#include "runtime/Object.h"

namespace corvexa::input::gamepad::mappings {

class CvxGamepadMapping : public runtime::Object {
  friend runtime::Access;

protected:
  CvxGamepadMapping() = default;

public:
  bool supportsMotion = false;   // tilt is read only while set
  bool supportsPointer = false;  // a pointer position is read only while set
  id::StickRecord leftStick;     // shared records of the model; never changed here
  id::StickRecord rightStick;

  // A given attachment runs set_attachment first; initValues runs last.
  void init(std::optional<CvxGamepadAttachment> attachment = std::nullopt);

  virtual void initValues() {}
  virtual int32_t getRawID(int32_t logicalID) const;  // -1: no raw control
  virtual bool isAxisFlipped(int32_t rawAxisID) const;
  virtual CvxGamepadAttachment set_attachment(CvxGamepadAttachment attachment);
  CvxGamepadAttachment get_attachment() const { return attachment_; }
  id::StickRecord getAnalogStick(int32_t logicalID) const;  // 19 left, 20 right, else none

private:
  CvxGamepadAttachment attachment_ = CvxGamepadAttachment::NONE;
};

} // namespace corvexa::input::gamepad::mappings
