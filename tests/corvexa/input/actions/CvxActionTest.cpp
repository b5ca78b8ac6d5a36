/*
 * Checks how digital and analog actions turn their bindings into one answer per tick. An action
 * asks its bindings the first time it is checked in a tick, keeps the answer, and runs its
 * callback on every check that holds. Order and number of the questions are read from a log that
 * LoggedInput bindings share, while the keyboard and mouse tests feed events to an InputGame and
 * use the real bindings. Calling game.step() between checks is what makes an action ask again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/InputGame.h"
#include "corvexa/input/actions/CvxActionAnalog.h"
#include "corvexa/input/actions/CvxActionDigital.h"
#include "corvexa/input/actions/CvxActionInputDigitalKeyboard.h"
#include "corvexa/input/actions/CvxActionInputDigitalMouse.h"
#include "corvexa/input/keyboard/CvxKey.h"
#include "lumo/events/MouseEvent.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::input::CvxInput;
using corvexa::input::keyboard::CvxKey;
using namespace corvexa::input::actions;

// A binding that writes what it is asked into a shared log.
class LoggedInput : public CvxActionInputDigital {
public:
  // Shared with the fixture and the other bindings, so the order between bindings shows up in one
  // list.
  std::shared_ptr<std::vector<std::string>> log;
  std::string label;
  bool fires = false;

  // Receives the arguments given to runtime::make. The device and trigger passed to the base play
  // no part in the answer, because update and check are both overridden here.
  void init(std::shared_ptr<std::vector<std::string>> log, std::string label, bool fires) {
    CvxActionInputDigital::init(CvxInputDevice::OTHER, 0, CvxInput::JUST_PRESSED);
    this->log = std::move(log);
    this->label = std::move(label);
    this->fires = fires;
  }
  void update() override { log->push_back("update " + label); }
  bool check(CvxAction&) override {
    log->push_back("check " + label);
    return fires;
  }
};

class ActionTest : public testing::Test {
protected:
  corvexa::test::InputGame game;
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  int32_t calls = 0;

  // The counter goes up with each run of the callback, whether the answer was fresh or remembered.
  std::shared_ptr<CvxActionDigital> counted(const std::string& name) {
    return runtime::make<CvxActionDigital>(name, CvxActionDigital::Callback([this](const auto&) { calls++; }));
  }
  std::shared_ptr<LoggedInput> logged(const std::string& label, bool fires) {
    return runtime::make<LoggedInput>(log, label, fires);
  }
};

TEST_F(ActionTest, BindingsAreAskedOncePerTickLastFirstAndAllOfThem) {
  // At a tick count of zero an action asks nothing, so the game steps once before the check.
  game.step();
  auto action = counted("jump");
  action->add(logged("a", false));
  action->add(logged("b", true));
  action->add(logged("c", true));
  EXPECT_TRUE(action->check());
  // The walk goes from the last binding added to the first. c already fires, yet b and a are still
  // updated and asked, so no binding misses its update in a tick.
  EXPECT_EQ(*log, (std::vector<std::string>{"update c", "check c", "update b", "check b", "update a", "check a"}));
  log->clear();
  EXPECT_TRUE(action->check());  // the same tick: the cached answer, the callback again
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(action->triggered);
}

TEST_F(ActionTest, ADestroyedBindingIsDroppedAndTheOthersStillAsked) {
  game.step();
  auto action = counted("jump");
  auto first = logged("a", true);
  auto gone = logged("b", true);
  action->add(first)->add(gone)->add(logged("c", false));
  action->add(first);  // listed once only
  EXPECT_EQ(action->inputs->length(), 3);
  // Destroyed while still listed; the action drops it during the next check. As the walk runs
  // backwards, taking out index 1 moves only c, which has been asked already, so a is not skipped.
  gone->destroy();
  EXPECT_TRUE(action->check());
  EXPECT_EQ(*log, (std::vector<std::string>{"update c", "check c", "update a", "check a"}));
  EXPECT_EQ(action->inputs->length(), 2);
  EXPECT_FALSE(action->checkExists(gone));
}

TEST_F(ActionTest, NothingIsAskedWhileTheTickCountIsStillZero) {
  auto action = counted("jump");
  action->add(logged("a", true));
  CvxG::game->ticks = 0;
  EXPECT_FALSE(action->check());
  EXPECT_TRUE(log->empty());
  auto empty = runtime::make<CvxActionDigital>();
  game.step();
  // Without bindings the answer is false even once ticks are counted.
  EXPECT_FALSE(empty->check());
  EXPECT_EQ(empty->name, "");
}

TEST_F(ActionTest, ADestroyedActionKeepsItsAnswerForTheTickThenHasNone) {
  game.step();
  auto action = counted("jump");
  action->add(logged("a", true));
  EXPECT_TRUE(action->check());
  // Destroying gives up the bindings and the callback but not the remembered answer, which stays
  // true until the tick changes.
  action->destroy();
  EXPECT_FALSE(action->inputs);
  EXPECT_TRUE(action->check());
  game.step();
  EXPECT_FALSE(action->check());
  EXPECT_EQ(calls, 1);  // the callback went with destroy
}

TEST_F(ActionTest, KeyboardBindingsByTrigger) {
  // One row is a binding with its expected answers in the four phases, in the order the test plays
  // them.
  struct Case {
    int32_t key, trigger;
    bool whileJustPressed, whileHeld, whileJustReleased, whileUp;
  };
  constexpr int32_t JR = CvxInput::JUST_RELEASED, R = CvxInput::RELEASED, P = CvxInput::PRESSED,
                    JP = CvxInput::JUST_PRESSED;
  // PRESSED also holds in the step of the press, and RELEASED in the step of the release. Key NONE
  // with PRESSED is false just in the step the key goes down and true while it is held. Trigger 7
  // and key 111 match nothing, so they stay false in all four phases, 111 even for RELEASED.
  const Case cases[] = {
      {CvxKey::A, JP, true, false, false, false},   {CvxKey::A, P, true, true, false, false},
      {CvxKey::A, JR, false, false, true, false},   {CvxKey::A, R, false, false, true, true},
      {CvxKey::ANY, JP, true, false, false, false}, {CvxKey::NONE, P, false, true, true, true},
      {CvxKey::A, 7, false, false, false, false},   {111, R, false, false, false, false},
  };
  std::vector<std::shared_ptr<CvxActionDigital>> actions;
  for (const Case& c : cases) actions.push_back(runtime::make<CvxActionDigital>("k")->addKey(c.key, c.trigger));
  // The pointer to member picks the column of the phase. A step has to lie between two calls, or
  // the actions would repeat their remembered answers.
  auto expectAll = [&](bool Case::*column, const char* when) {
    for (size_t i = 0; i < actions.size(); i++)
      EXPECT_EQ(actions[i]->check(), cases[i].*column) << when << " key " << cases[i].key << " trigger " << cases[i].trigger;
  };
  game.keyDown(CvxKey::A, 97);
  game.step();
  expectAll(&Case::whileJustPressed, "just pressed");
  game.step();
  expectAll(&Case::whileHeld, "held");
  game.keyUp(CvxKey::A, 97);
  game.step();
  expectAll(&Case::whileJustReleased, "just released");
  game.step();
  expectAll(&Case::whileUp, "up");
}

TEST_F(ActionTest, MouseBindingsByButtonAndTrigger) {
  auto left = runtime::make<CvxActionDigital>("l")->addMouse(-1, CvxInput::JUST_PRESSED);
  auto released = runtime::make<CvxActionDigital>("r")->addMouse(-1, CvxInput::RELEASED);
  auto right = runtime::make<CvxActionDigital>("r")->addMouse(-3, CvxInput::PRESSED);
  // Neither 0 nor -4 names a button, so even RELEASED, which an idle button would meet, is false.
  auto none = runtime::make<CvxActionDigital>("n")->addMouse(0, CvxInput::RELEASED);
  auto beyond = runtime::make<CvxActionDigital>("n")->addMouse(-4, CvxInput::RELEASED);
  game.mouse(lumo::events::MouseEvent::MOUSE_DOWN);
  // Both events arrive before the step, and the press must not get lost: this step reports just
  // pressed, and the release shows up in the next one.
  game.mouse(lumo::events::MouseEvent::MOUSE_UP);  // a click between two steps
  game.step();
  EXPECT_TRUE(left->check());
  EXPECT_FALSE(released->check());
  EXPECT_FALSE(right->check());
  EXPECT_FALSE(none->check());
  EXPECT_FALSE(beyond->check());
  game.step();
  EXPECT_FALSE(left->check());
  EXPECT_TRUE(released->check());  // just released counts as released
}

TEST_F(ActionTest, AnAnalogActionAnswersLikeADigitalOne) {
  game.step();
  int32_t analogCalls = 0;
  auto analog = runtime::make<CvxActionAnalog>("move", CvxActionAnalog::Callback([&](const auto&) { analogCalls++; }));
  analog->addGenericInput(logged("a", true));
  // An analog action takes a digital binding as well, and update sets triggered and runs the
  // callback. Such a binding brings no axis value, so _x stays empty.
  analog->update();
  EXPECT_TRUE(analog->triggered);
  EXPECT_FALSE(analog->_x.has_value());
  EXPECT_EQ(analogCalls, 1);
  EXPECT_EQ(analog->type, CvxInputType::ANALOG);
}

} // namespace
