/*
 * Runs the character as two animations, "run" and "jump", with the current animation's name as the
 * only state. A press moves her from run to jump, the end of the jump moves her back, and canHit
 * reads the name and frame to tell whether a block counts.
 */
#include "game/Ozmi.h"

#include "corvexa/CvxG.h"
#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/actions/CvxActionDigital.h"
#include "corvexa/input/actions/CvxActionManager.h"
#include "corvexa/input/actions/CvxInputDevice.h"
#include "corvexa/input/gamepad/CvxGamepadInputID.h"
#include "corvexa/input/keyboard/CvxKey.h"
#include "corvexa/input/mouse/CvxMouseButton.h"
#include "corvexa/system/frontEnds/InputFrontEnd.h"

namespace game {

using corvexa::input::CvxInput;
using corvexa::input::actions::CvxActionDigital;
using corvexa::input::actions::CvxActionManager;

void Ozmi::init(double x, double y) {
  CvxSprite::init(x, y);
  loadGraphic(std::string(IMAGE), true, FRAME_WIDTH, FRAME_HEIGHT);
  animation->add("run", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 20, true);
  animation->add("jump", {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, 20, false);
  auto self = sharedAs<Ozmi>();
  animation->finishCallback = decltype(animation->finishCallback)::bind(self, &Ozmi::onAnimationFinish);

  // One action gathers keyboard, mouse and gamepad, so onJump need not know which device was used.
  // JUST_PRESSED makes a held key count once.
  auto jump = runtime::make<CvxActionDigital>("jump", CvxActionDigital::Callback::bind(self, &Ozmi::onJump));
  jump->addKey(corvexa::input::keyboard::CvxKey::ANY, CvxInput::JUST_PRESSED);
  jump->addMouse(corvexa::input::mouse::CvxMouseButton::LEFT, CvxInput::JUST_PRESSED);
  jump->addGamepad(corvexa::input::gamepad::CvxGamepadInputID::ANY, CvxInput::JUST_PRESSED,
                   corvexa::input::actions::CvxInputDeviceID::FIRST_ACTIVE);
  auto manager = corvexa::CvxG::inputs->add(runtime::make<CvxActionManager>());
  manager->addAction(jump);
  animation->play("run", true);
}

void Ozmi::onJump(const std::shared_ptr<CvxActionDigital>&) {
  const auto name = animation->get_name();
  // A press during a jump is dropped, not stored for the landing. With no animation name the jump
  // still starts.
  if (name && *name != "run") return;  // never from inside a jump
  animation->play("jump", true);
}

void Ozmi::onAnimationFinish(std::optional<std::string> name) {
  // An empty name compares unequal to "jump" and is ignored.
  if (name == "jump") animation->play("run", true);
}

bool Ozmi::canHit() {
  const auto name = animation->get_name();
  if (!name || *name == "run") return true;
  if (*name != "jump") return false;
  const int32_t frame = animation->get_frameIndex();
  // The limits are frame numbers of the sheet, not positions within the jump. Of the jump's frames
  // 11 to 22, she can be hit on 11, 12 and 22, and is clear on 13 to 21.
  return frame < 13 || frame > 21;
}

} // namespace game
