// A controller of any name whose controls report any values, NaN and infinities included: the
// gamepad manager recognises it, reads it for a few steps under any dead zone, attachment and
// stick mode, and answers every question; a control that never read a real number stays unpressed.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzInput.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/gamepad/CvxGamepad.h"
#include "corvexa/input/gamepad/CvxGamepadManager.h"
#include "corvexa/input/gamepad/lists/CvxGamepadAnalogList.h"
#include "corvexa/input/gamepad/lists/CvxGamepadMotionValueList.h"
#include "corvexa/input/gamepad/mappings/CvxGamepadMapping.h"
#include "input/InputEvent.h"
#include "kiln/app/GameDevices.h"
#include "runtime/Make.h"

using namespace corvexa::input::gamepad;
using corvexa::input::CvxInput;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  static auto manager = runtime::make<CvxGamepadManager>();
  const uint8_t model = in.take<uint8_t>();
  const uint8_t attachment = in.take<uint8_t>();
  const bool circular = in.flag();
  const double deadZone = in.take<double>();
  input::Event added;
  added.kind = input::Event::Kind::ControllerAdded;
  added.controller = 7;
  added.name = in.text();
  kiln::app::GameDevices::instance()._dispatch(added);
  std::shared_ptr<CvxGamepad> pad = manager->_gamepads->get(0);
  if (!pad) std::abort();
  if (model & 0x80) pad->set_model(static_cast<CvxGamepadModel>(model % 12));
  pad->mapping->set_attachment(static_cast<CvxGamepadAttachment>(attachment % 3));
  pad->deadZoneMode = circular ? CvxGamepadDeadZoneMode::CIRCULAR : CvxGamepadDeadZoneMode::INDEPENDENT_AXES;
  // A dead zone is the programmer's setting, not outside input: only sane ones.
  if (model & 0x40 && deadZone >= 0 && deadZone < 1) manager->globalDeadZone = deadZone;
  bool real[input::controllerControlCount] = {};
  for (int step = 0; step < 8; ++step) {
    for (int change = in.take<uint8_t>() % 8; change > 0; --change) {
      input::Event moved;
      moved.kind = input::Event::Kind::ControllerControl;
      moved.controller = 7;
      moved.control = in.take<uint8_t>() % 24;  // a few beyond the layout too
      moved.value = in.take<double>();
      if (moved.control < input::controllerControlCount && !std::isnan(moved.value)) real[moved.control] = true;
      kiln::app::GameDevices::instance()._dispatch(moved);
    }
    manager->update();
    for (int control = 0; control < input::controllerControlCount; ++control)
      if (!real[control] && pad->getButton(control)->hasState(CvxInput::PRESSED)) std::abort();
    for (int id = -3; id < 43; ++id) manager->anyHasState(id, step % 4 - 1);
    manager->getFirstActiveGamepad();
    pad->analog->value->get_LEFT_STICK_X();
    pad->analog->value->get_RIGHT_STICK_Y();
    pad->analog->justMoved->get_LEFT_STICK();
    pad->motion->get_TILT_ROLL();
  }
  input::Event removed;
  removed.kind = input::Event::Kind::ControllerRemoved;
  removed.controller = 7;
  kiln::app::GameDevices::instance()._dispatch(removed);
  manager->globalDeadZone.reset();
  return 0;
}
