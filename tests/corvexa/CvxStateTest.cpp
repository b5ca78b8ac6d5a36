/*
 * Pins down the order in which a state and its sub-states are opened, updated, drawn, closed and
 * destroyed. Traced classes append their calls to one shared trace, and the tests compare that
 * text as a whole, so an extra, missing or moved call fails. Opening and closing only leave a
 * request; the next tryUpdate updates the state unless an open sub-state covers it, applies the
 * request, and then goes down into the sub-state. A test therefore needs a tryUpdate between a
 * request and its effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "corvexa/CvxG.h"
#include "corvexa/CvxState.h"
#include "corvexa/CvxSubState.h"
#include "corvexa/support/RecordingInputManager.h"
#include "corvexa/support/Trace.h"
#include "corvexa/system/frontEnds/InputFrontEnd.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxBasic;
using corvexa::CvxG;
using corvexa::CvxState;
using corvexa::CvxSubState;
using corvexa::test::RecordingInputManager;
using corvexa::test::Trace;
using corvexa::test::TracePtr;
using runtime::make;

// A member that records its updates and draws.
struct TracedMember : CvxBasic {
  TracePtr trace;
  std::string name;
  // Receives the arguments given to make. The base init comes first, as a base constructor would,
  // before the fields of this type are filled.
  void init(TracePtr trace, std::string name) {
    CvxBasic::init();
    this->trace = std::move(trace);
    this->name = std::move(name);
  }
  void update(double elapsed) override { trace->add(name + ".update"); }
  void draw() override { trace->add(name + ".draw"); }
};

struct TracedState : CvxState {
  TracePtr trace;
  std::string name;
  void init(TracePtr trace, std::string name) {
    CvxState::init();
    this->trace = std::move(trace);
    this->name = std::move(name);
    // Reads the fields through this, because the parameters of the same names have just been moved
    // from.
    add(make<TracedMember>(this->trace, this->name + ".member"));
  }
  // tryUpdate creates a sub-state it opens but not the state it is called on, so P.create appears
  // in none of the expected traces.
  void create() override { trace->add(name + ".create"); }
  void update(double elapsed) override {
    trace->add(name + ".update");
    CvxState::update(elapsed);
  }
};

struct TracedSubState : CvxSubState {
  TracePtr trace;
  std::string name;
  void init(TracePtr trace, std::string name) {
    CvxSubState::init();
    this->trace = std::move(trace);
    this->name = std::move(name);
    // The callbacks are stored in the object itself, so they capture a plain this; an owning
    // pointer would keep the sub-state alive through its own member.
    openCallback = [this] { this->trace->add(this->name + ".openCallback"); };
    closeCallback = [this] { this->trace->add(this->name + ".closeCallback"); };
    add(make<TracedMember>(this->trace, this->name + ".member"));
  }
  void create() override { trace->add(name + ".create"); }
  void update(double elapsed) override {
    trace->add(name + ".update");
    CvxSubState::update(elapsed);
  }
  void destroy() override {
    trace->add(name + ".destroy");
    CvxSubState::destroy();
  }
};

struct CvxStateTest : testing::Test {
  TracePtr trace = std::make_shared<Trace>();
  std::shared_ptr<TracedState> state;

  CvxStateTest() {
    CvxG::initStatics();
    CvxG::resetStatics();
    CvxG::inputs->add(make<RecordingInputManager>(trace, "inputs"));
    state = make<TracedState>(trace, "P");
  }
  ~CvxStateTest() override { CvxG::resetStatics(); }

  std::shared_ptr<TracedSubState> subState(const std::string& name) { return make<TracedSubState>(trace, name); }
  // Records the parent's opened and closed signals too.
  void watchSignals(const std::shared_ptr<CvxState>& parent) {
    // The cast is unchecked and holds only because the watched tests open nothing but sub-states
    // made by subState. Tests that skip this helper see no opened or closed entries.
    parent->get_subStateOpened()->add([this](std::shared_ptr<CvxSubState> s) {
      trace->add("opened " + std::static_pointer_cast<TracedSubState>(s)->name);
    });
    parent->get_subStateClosed()->add([this](std::shared_ptr<CvxSubState> s) {
      trace->add("closed " + std::static_pointer_cast<TracedSubState>(s)->name);
    });
  }
};

TEST_F(CvxStateTest, StartsWithTheDefaults) {
  EXPECT_FALSE(state->persistentUpdate);
  EXPECT_TRUE(state->persistentDraw);
  EXPECT_TRUE(state->destroySubStates);
  EXPECT_EQ(state->subState, nullptr);
  EXPECT_EQ(state->corvexaType, corvexa::CvxType::GROUP);
  auto sub = make<CvxSubState>();
  EXPECT_EQ(sub->get_bgColor(), 0u);
  EXPECT_EQ(make<CvxSubState>(0x80FF0000u)->get_bgColor(), 0x80FF0000u);
  EXPECT_TRUE(state->switchTo(state));
}

// The parent runs its own update first, since nothing covers it yet, and the request is applied
// afterwards. The inputs are reset before create, then come the callback and the signal, and the
// sub-state is updated in the same call.
TEST_F(CvxStateTest, AnOpenRequestTakesEffectInTheNextTryUpdateAndTheSubStateRunsInThatStep) {
  watchSignals(state);
  auto b = subState("B");
  state->openSubState(b);
  EXPECT_EQ(state->subState, nullptr);
  EXPECT_TRUE(trace->empty());
  state->tryUpdate(0.1);
  EXPECT_EQ(trace->take(),
            "P.update, P.member.update, inputs.reset, B.create, B.openCallback, opened B, B.update, B.member.update");
  EXPECT_EQ(state->subState, b);
  EXPECT_EQ(b->_parentState.lock(), state);

  state->tryUpdate(0.1);  // the parent is covered now: only the sub-state runs
  EXPECT_EQ(trace->take(), "B.update, B.member.update");
}

// The request is applied after the parent's turn and before the sub-state's. So the parent loses
// this one step as well, and B gets no further update between its close and its destroy.
TEST_F(CvxStateTest, ClosingRunsTheCloseStepsInOrderAndStopsUpdatingTheSubStateAtOnce) {
  watchSignals(state);
  auto b = subState("B");
  state->openSubState(b);
  state->tryUpdate(0.1);
  trace->clear();
  b->close();
  state->tryUpdate(0.1);
  EXPECT_EQ(trace->take(), "B.closeCallback, closed B, B.destroy");  // P was still covered at its update
  EXPECT_EQ(state->subState, nullptr);
  EXPECT_EQ(b->_parentState.lock(), nullptr);  // cleared by its destroy
}

TEST_F(CvxStateTest, CloseDoesNothingUnlessTheSubStateIsItsParentsOpenOne) {
  auto b = subState("B");
  b->close();  // never opened
  EXPECT_FALSE(state->_requestSubStateReset);
  state->destroySubStates = false;
  state->openSubState(b);
  state->tryUpdate(0.1);
  auto c = subState("C");
  state->openSubState(c);
  state->tryUpdate(0.1);
  // Cleared by hand, so that only the close below could raise it again.
  state->_requestSubStateReset = false;
  b->close();  // its parent shows C now
  EXPECT_FALSE(state->_requestSubStateReset);
}

// A close request does not withdraw an open request made in the same step: the sub-state asked for
// last still stands when the reset is carried out.
TEST_F(CvxStateTest, OpenThenCloseInOneStepStillOpensTheRequestedSubState) {
  auto b = subState("B");
  state->openSubState(b);
  state->closeSubState();
  state->tryUpdate(0.1);
  EXPECT_EQ(state->subState, b);
}

TEST_F(CvxStateTest, OfTwoOpenRequestsOnlyTheSecondIsOpenedAndTheFirstNeverCreated) {
  auto b = subState("B");
  auto c = subState("C");
  state->openSubState(b);
  state->openSubState(c);
  state->tryUpdate(0.1);
  EXPECT_EQ(trace->take(), "P.update, P.member.update, inputs.reset, C.create, C.openCallback, C.update, "
                           "C.member.update");
  EXPECT_FALSE(b->_created);
}

TEST_F(CvxStateTest, ReplacingTheOpenSubStateClosesAndDestroysTheOldOneFirst) {
  auto b = subState("B");
  auto c = subState("C");
  state->openSubState(b);
  state->tryUpdate(0.1);
  trace->clear();
  state->openSubState(c);
  state->tryUpdate(0.1);
  EXPECT_EQ(trace->take(), "B.closeCallback, B.destroy, inputs.reset, C.create, C.openCallback, C.update, "
                           "C.member.update");
}

// Asking again for the sub-state that is open used to destroy it and then open the destroyed one.
TEST_F(CvxStateTest, RequestingTheOpenSubStateAgainReopensItWithoutDestroyingIt) {
  for (bool destroySubStates : {true, false}) {
    SCOPED_TRACE(destroySubStates ? "destroySubStates" : "keepSubStates");
    // A fresh parent for each round, so flags and signal handlers of the first do not reach the
    // second.
    auto parent = make<TracedState>(trace, "P");
    parent->destroySubStates = destroySubStates;
    watchSignals(parent);
    auto b = subState("B");
    parent->openSubState(b);
    parent->tryUpdate(0.1);
    trace->clear();
    parent->openSubState(b);
    parent->tryUpdate(0.1);
    EXPECT_EQ(trace->take(),
              "B.closeCallback, closed B, inputs.reset, B.openCallback, opened B, B.update, B.member.update");
    EXPECT_EQ(parent->subState, b);
    EXPECT_TRUE(b->get_exists());
    EXPECT_EQ(b->length, 1);  // its members are still there
    EXPECT_EQ(b->_parentState.lock(), parent);
  }
}

// Creation happens once in a sub-state's life, while the open callback runs at this second opening
// too. Set-up that must be repeated therefore belongs in the callback, not in create.
TEST_F(CvxStateTest, AClosedSubStateThatWasKeptIsNotCreatedASecondTime) {
  state->destroySubStates = false;
  auto b = subState("B");
  state->openSubState(b);
  state->tryUpdate(0.1);
  state->closeSubState();
  state->tryUpdate(0.1);
  trace->clear();
  state->openSubState(b);
  state->tryUpdate(0.1);
  EXPECT_EQ(trace->take(), "P.update, P.member.update, inputs.reset, B.openCallback, B.update, B.member.update");
}

// The missing inputs.reset matters: a parent that goes on running keeps its input state when the
// sub-state opens.
TEST_F(CvxStateTest, PersistentUpdateKeepsTheParentRunningAndTheInputsUntouched) {
  state->persistentUpdate = true;
  state->openSubState(subState("B"));
  state->tryUpdate(0.1);
  EXPECT_EQ(trace->take(), "P.update, P.member.update, B.create, B.openCallback, B.update, B.member.update");
  state->tryUpdate(0.1);
  EXPECT_EQ(trace->take(), "P.update, P.member.update, B.update, B.member.update");
}

// A sub-state handles requests of its own just as the state does: B is opened and updated, then
// opens C and passes the step on. The inputs are reset twice, once for P being covered and once
// for B.
TEST_F(CvxStateTest, TheChainGoesDownEverySubStateInTheSameStep) {
  auto b = subState("B");
  auto c = subState("C");
  state->openSubState(b);
  b->openSubState(c);  // applied when the chain reaches B
  state->tryUpdate(0.1);
  EXPECT_EQ(trace->take(), "P.update, P.member.update, inputs.reset, B.create, B.openCallback, B.update, "
                           "B.member.update, inputs.reset, C.create, C.openCallback, C.update, C.member.update");
  EXPECT_EQ(b->subState, c);
}

// The flag is read at the draw itself, so changing it works without another tryUpdate. It affects
// only the parent's own members; the sub-state is drawn either way, and after them.
TEST_F(CvxStateTest, PersistentDrawChoosesWhetherTheParentsMembersAreDrawnUnderTheSubState) {
  state->openSubState(subState("B"));
  state->tryUpdate(0.1);
  trace->clear();
  state->draw();
  EXPECT_EQ(trace->take(), "P.member.draw, B.member.draw");
  state->persistentDraw = false;
  state->draw();
  EXPECT_EQ(trace->take(), "B.member.draw");
}

TEST_F(CvxStateTest, AnOpenSubStatesOwnFlagsAreNotConsulted) {
  auto b = subState("B");
  state->openSubState(b);
  state->tryUpdate(0.1);
  b->set_active(false);
  b->set_visible(false);
  trace->clear();
  state->tryUpdate(0.1);
  state->draw();
  EXPECT_EQ(trace->take(), "B.update, B.member.update, P.member.draw, B.member.draw");
}

TEST_F(CvxStateTest, DestroyingAStateDestroysItsOpenSubStateWhateverDestroySubStatesSays) {
  state->destroySubStates = false;
  auto b = subState("B");
  state->openSubState(b);
  state->tryUpdate(0.1);
  // Reading the signal creates it, so the null check after destroy has something to prove.
  state->get_subStateOpened();
  trace->clear();
  state->destroy();
  EXPECT_EQ(trace->take(), "B.destroy");
  EXPECT_EQ(state->subState, nullptr);
  EXPECT_EQ(state->_subStateOpened, nullptr);
  EXPECT_FALSE(state->get_exists());
}

TEST_F(CvxStateTest, TheSubStateSignalsAreMadeOnFirstReadAndKept) {
  EXPECT_EQ(state->_subStateOpened, nullptr);
  auto opened = state->get_subStateOpened();
  EXPECT_EQ(state->get_subStateOpened(), opened);
  EXPECT_EQ(state->_subStateClosed, nullptr);
  EXPECT_NE(state->get_subStateClosed(), nullptr);
}

// Null is a valid request and leaves no sub-state open. The inputs are not reset here, since
// nothing new opens.
TEST_F(CvxStateTest, OpeningNullClosesTheOpenSubState) {
  auto b = subState("B");
  state->openSubState(b);
  state->tryUpdate(0.1);
  trace->clear();
  state->openSubState(nullptr);
  state->tryUpdate(0.1);
  EXPECT_EQ(trace->take(), "B.closeCallback, B.destroy");
  EXPECT_EQ(state->subState, nullptr);
}

} // namespace
