#pragma once
// One connected game controller: a button per raw control that presses and
// releases against the dead zone, stick directions pressed past a threshold,
// analog values through the model's mapping, and views of all of it.
#include <cstdint>
#include <memory>
#include <optional>

#include "corvexa/input/gamepad/CvxGamepadButton.h"
#include "corvexa/input/gamepad/CvxGamepadEnums.h"
#include "corvexa/input/gamepad/id/RawIDs.h"
#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace lumo::ui {
class GameInputDevice;
}

namespace corvexa::input::gamepad {

namespace lists {
class CvxGamepadButtonList;
class CvxGamepadAnalogList;
class CvxGamepadMotionValueList;
class CvxGamepadPointerValueList;
} // namespace lists

namespace mappings {
class CvxGamepadMapping;
}

class CvxGamepadManager;

class CvxGamepad : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxGamepad() = default;

public:
  using Buttons = std::shared_ptr<runtime::Array<std::shared_ptr<CvxGamepadButton>>>;

  int32_t id = 0;  // the position in the manager's gamepads
  CvxGamepadModel detectedModel = CvxGamepadModel::XINPUT;  // as made; set_model leaves it
  std::shared_ptr<mappings::CvxGamepadMapping> mapping;
  bool connected = true;
  CvxGamepadAttachment attachment = CvxGamepadAttachment::NONE;  // what a new mapping is made with
  CvxGamepadDeadZoneMode deadZoneMode = CvxGamepadDeadZoneMode::INDEPENDENT_AXES;
  std::shared_ptr<lists::CvxGamepadButtonList> pressed;
  std::shared_ptr<lists::CvxGamepadButtonList> released;
  std::shared_ptr<lists::CvxGamepadButtonList> justPressed;
  std::shared_ptr<lists::CvxGamepadButtonList> justReleased;
  std::shared_ptr<lists::CvxGamepadAnalogList> analog;
  std::shared_ptr<lists::CvxGamepadMotionValueList> motion;
  std::shared_ptr<lists::CvxGamepadPointerValueList> pointer;
  std::shared_ptr<runtime::Array<double>> axis;  // six zeros; only reset writes them
  std::weak_ptr<CvxGamepadManager> manager;      // the manager owns its gamepads
  Buttons buttons;  // by raw id, made on first use; null entries for the others

  void init(int32_t id, const std::shared_ptr<CvxGamepadManager>& manager = nullptr,
            std::optional<CvxGamepadModel> model = std::nullopt,
            std::optional<CvxGamepadAttachment> attachment = std::nullopt);

  // Model and dead zone
  CvxGamepadModel get_model() const { return model_; }
  CvxGamepadModel set_model(CvxGamepadModel model);  // also replaces the mapping
  double get_deadZone() const;  // the manager's global dead zone when set, else _deadZone
  std::shared_ptr<mappings::CvxGamepadMapping> createMappingForModel(CvxGamepadModel model) const;

  // Each step
  void update();  // reads every control of the device
  void reset();   // every button released at once, axis zeroed; values stay
  void destroy() override;

  // Buttons
  std::shared_ptr<CvxGamepadButton> getButton(int32_t rawID);  // made on first use; null for -1
  bool anyButton(int32_t state = CvxInput::PRESSED) const;
  bool anyInput() const;
  // A logical button in the state: ANY any button, NONE no button; an unmapped one never.
  bool hasButtonState(int32_t logicalID, int32_t state) const;

  // Analog values
  double getAxis(int32_t logicalAxisID) const;
  double getAxisValue(int32_t rawAxisID) const;  // raw, flipped where the mapping says
  double getAnalogXAxisValue(const id::StickRecord& stick) const;
  double getAnalogYAxisValue(const id::StickRecord& stick) const;
  double getYAxisRaw(const id::StickRecord& stick) const { return getAnalogYAxisValue(stick); }
  double getAnalogAxisValueIndependent(int32_t rawAxisID) const;
  double getAnalogAxisValueCircular(const id::StickRecord& stick, int32_t rawAxisID) const;
  bool isAxisForAnalogStick(int32_t rawAxisID) const;

  // Stick directions
  void handleAxisMove(int32_t rawAxisID, double value, double oldValue);
  void handleAxisMoveSub(const id::StickRecord& stick, int32_t rawAxisID, double value, double oldValue,
                         double sign = 1);

  // State below is read by tests and friends; not part of the interface.
  double _deadZone = 0.15;
  std::shared_ptr<lumo::ui::GameInputDevice> _device;  // set by the manager after making it

private:
  CvxGamepadModel model_ = CvxGamepadModel::XINPUT;
};

} // namespace corvexa::input::gamepad
