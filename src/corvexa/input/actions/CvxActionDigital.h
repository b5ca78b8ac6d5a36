#pragma once
// An action that is on or off; its callback runs at every check that answers true.
#include <cstdint>
#include <memory>
#include <string>

#include "corvexa/input/actions/CvxAction.h"
#include "corvexa/input/actions/CvxInputDevice.h"
#include "runtime/Callback.h"

namespace corvexa::input::actions {

class CvxActionInputDigital;

class CvxActionDigital : public CvxAction {
  friend runtime::Access;

protected:
  CvxActionDigital() = default;

public:
  using Callback = runtime::Callback<void(const std::shared_ptr<CvxActionDigital>&)>;

  Callback callback;

  void init(const std::string& name = "", const Callback& callback = nullptr);

  std::shared_ptr<CvxActionDigital> add(const std::shared_ptr<CvxActionInputDigital>& input);
  std::shared_ptr<CvxActionDigital> addKey(int32_t key, int32_t trigger);
  std::shared_ptr<CvxActionDigital> addMouse(int32_t button, int32_t trigger);
  // A logical gamepad button (ANY -2, NONE -1) on a gamepad picked by device id.
  std::shared_ptr<CvxActionDigital> addGamepad(int32_t button, int32_t trigger,
                                               int32_t gamepadID = CvxInputDeviceID::FIRST_ACTIVE);

  bool check() override;
  void destroy() override;
};

} // namespace corvexa::input::actions
