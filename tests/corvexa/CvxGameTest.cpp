/*
 * Runs a whole game through a harness that is given frame times in milliseconds, and compares the
 * order of events with expected text. The traced state, the recording inputs and the signal
 * listeners write into one shared trace, so its entries show the order across objects. A test
 * typically builds the game, puts it on the stage, attaches listeners, feeds frames and takes the
 * trace. Listeners attached before the game goes on the stage catch the start-up as well, while
 * startGame clears that part. Since engine values live in CvxG's statics, tests set what they need
 * there directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/CvxState.h"
#include "corvexa/CvxObject.h"
#include "corvexa/CvxSubState.h"
#include "corvexa/input/gamepad/CvxGamepadManager.h"
#include "corvexa/input/keyboard/CvxKeyboard.h"
#include "corvexa/input/mouse/CvxMouse.h"
#include "corvexa/math/CvxRandom.h"
#include "corvexa/math/CvxRect.h"
#include "corvexa/support/GameHarness.h"
#include "corvexa/support/RecordingInputManager.h"
#include "corvexa/support/Trace.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/tile/CvxDrawBaseItem.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Graphics.h"
#include "lumo/display/Sprite.h"
#include "corvexa/system/CvxSplash.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"
#include "corvexa/util/CvxTimer.h"
#include "corvexa/util/CvxTimerManager.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/frontEnds/InputFrontEnd.h"
#include "corvexa/system/frontEnds/PluginFrontEnd.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "corvexa/system/frontEnds/VCRFrontEnd.h"
#include "corvexa/system/ui/CvxFocusLostScreen.h"
#include "corvexa/system/ui/CvxSoundTray.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Exception.h"
#include "support/WarningRecorder.h"

namespace {

using corvexa::CvxG;
using corvexa::CvxGame;
using corvexa::CvxState;
using corvexa::test::GameHarness;
using corvexa::test::RecordingInputManager;
using corvexa::test::Trace;
using corvexa::test::TracePtr;
using runtime::make;

// Made from its class value; writes its life into the trace of the test that runs.
struct TracedGameState : CvxState {
  // Static because the engine creates states from a class value, which leaves no way to pass a
  // trace in. The methods use it unchecked, so it must be set before a state's first traced call.
  static inline TracePtr trace;
  // Numbers the states in the order they are made, not the order they run. The fixture sets it to
  // 0, so the initial state is S1 and the first one from newState is S2.
  static inline int32_t made = 0;
  std::string name;

  void init() {
    CvxState::init();
    name = "S" + std::to_string(++made);
  }
  void create() override { trace->add(name + ".create"); }
  void update(double elapsed) override {
    // The entry is written before the base call, so anything that call traces comes after it.
    trace->add(name + ".update");
    CvxState::update(elapsed);
  }
  void draw() override {
    trace->add(name + ".draw");
    CvxState::draw();
  }
  void destroy() override {
    trace->add(name + ".destroy");
    CvxState::destroy();
  }
  void onResize(int32_t width, int32_t height) override {
    trace->add(name + ".onResize " + std::to_string(width) + "x" + std::to_string(height));
  }
};

runtime::ClassValue tracedStateClass() {
  // Runs on every call, so registering the same name again has to give an equal class value; the
  // splash test compares two such results.
  return runtime::ClassRegistry::add<TracedGameState, CvxState>("test.game.TracedGameState");
}

struct CvxGameTest : testing::Test {
  TracePtr trace = std::make_shared<Trace>();
  GameHarness harness;

  CvxGameTest() {
    TracedGameState::trace = trace;
    TracedGameState::made = 0;
  }
  ~CvxGameTest() override { TracedGameState::trace = nullptr; }

  // The game of this system: 1920 x 1080, 60 updates and draws, no splash.
  std::shared_ptr<CvxGame> makeGame(int32_t updateRate = 60, int32_t drawRate = 60) {
    // The last argument skips the splash, which makes the traced state the very first state.
    return harness.make(1920, 1080, tracedStateClass(), 1.0, updateRate, drawRate, true);
  }
  // Going on the stage already performs the game reset and the first switch; their entries are
  // cleared so that a test sees only its own frames. The accumulator is still one step full
  // afterwards. At the default rates a first frame at 17 adds 17 to 16.67, is capped at 32.33,
  // runs one step and leaves 15.67.
  std::shared_ptr<CvxGame> startGame(int32_t updateRate = 60, int32_t drawRate = 60) {
    auto game = makeGame(updateRate, drawRate);
    harness.addToStage();
    trace->clear();
    return game;
  }
  // The cast is unchecked, so this may be used only while the current state is a traced one, not
  // during the splash.
  std::shared_ptr<TracedGameState> state() const { return std::static_pointer_cast<TracedGameState>(harness.game->_state); }
  std::shared_ptr<TracedGameState> newState() const {
    return std::static_pointer_cast<TracedGameState>(tracedStateClass()->create());
  }
  void traceInputs() { CvxG::inputs->add(make<RecordingInputManager>(trace, "inputs")); }
  // Every global signal, by name.
  void traceSignals() {
    auto& s = *CvxG::signals;
    // The name is captured by value because the parameter is gone by the time the signal fires.
    // The fixture is captured as a plain pointer, so these listeners are valid only during its
    // lifetime.
    auto on = [this](const std::shared_ptr<corvexa::util::CvxSignal0>& signal, std::string name) {
      signal->add([this, name] { trace->add(name); });
    };
    on(s.preGameReset, "preGameReset");
    on(s.postGameReset, "postGameReset");
    on(s.preStateSwitch, "preStateSwitch");
    on(s.postStateSwitch, "postStateSwitch");
    on(s.preGameStart, "preGameStart");
    on(s.postGameStart, "postGameStart");
    on(s.preUpdate, "preUpdate");
    on(s.postUpdate, "postUpdate");
    on(s.preDraw, "preDraw");
    on(s.postDraw, "postDraw");
    on(s.focusLost, "focusLost");
    on(s.focusGained, "focusGained");
    s.preStateCreate->add([this](std::shared_ptr<CvxState> created) {
      auto traced = std::dynamic_pointer_cast<TracedGameState>(created);
      // The suffix records whether the game's current state was already the new one when the
      // signal fired. A state that is not traced is written as the splash.
      trace->add("preStateCreate " + (traced ? traced->name : std::string("splash")) +
                 (created == harness.game->_state ? " (current)" : ""));
    });
    CvxG::cameras->cameraAdded->add([this](std::shared_ptr<corvexa::CvxCamera>) { trace->add("cameraAdded"); });
    CvxG::cameras->cameraRemoved->add([this](std::shared_ptr<corvexa::CvxCamera>) { trace->add("cameraRemoved"); });
    s.gameResized->add(
        [this](int32_t w, int32_t h) { trace->add("gameResized " + std::to_string(w) + "x" + std::to_string(h)); });
  }
  // Counts the preUpdate entries, one for each update step. It works only after traceSignals, and
  // it keeps adding up over frames until the trace is cleared or taken.
  int32_t steps() const {
    int32_t count = 0;
    for (const std::string& entry : trace->entries()) count += entry == "preUpdate";
    return count;
  }
};

// --- construction and CvxG::init ------------------------------------------------------------

TEST_F(CvxGameTest, ConstructionSetsUpTheEngineAndWaitsForTheStage) {
  auto game = makeGame();
  EXPECT_EQ(CvxG::game, game);
  EXPECT_EQ(CvxG::width, 1920);
  EXPECT_EQ(CvxG::height, 1080);
  EXPECT_EQ(CvxG::initialWidth, 1920);
  EXPECT_EQ(CvxG::initialZoom, 1.0);
  // One step is 1000 / 60 = 16.67 ms. The cap is 2000 / 60 - 1 = 32.33 ms, just short of two
  // steps, so even a late frame runs only one step at these rates.
  EXPECT_EQ(game->_stepMS, 16.666666666666668);
  EXPECT_EQ(game->_stepSeconds, 0.016666666666666666);
  EXPECT_EQ(game->_maxAccumulation, 32.333333333333336);
  EXPECT_EQ(game->_accumulator, game->_stepMS);
  EXPECT_EQ(game->focusLostFramerate, 10);
  EXPECT_EQ(game->_state, nullptr);  // nothing runs before it is on the stage
  ASSERT_EQ(CvxG::inputs->list.length(), 3);  // keyboard, mouse, gamepads, in that order
  EXPECT_EQ(CvxG::inputs->list[0], CvxG::keys);
  EXPECT_EQ(CvxG::inputs->list[1], CvxG::get_mouse());
  EXPECT_EQ(CvxG::inputs->list[2], CvxG::gamepads);
  EXPECT_EQ(CvxG::get_mouse()->cursorContainer, game->_inputContainer);
  EXPECT_TRUE(CvxG::plugins && CvxG::vcr && CvxG::sound);
  EXPECT_FALSE(CvxG::vcr->paused || CvxG::vcr->stepRequested);
}

TEST_F(CvxGameTest, NegativeSizesCountByTheirAbsoluteValueAndZeroTakesTheStages) {
  harness.make(-1920, -1080, tracedStateClass());
  EXPECT_EQ(CvxG::width, 1920);
  EXPECT_EQ(CvxG::height, 1080);
  // Two games are made in one test, so the statics go back to their first values in between.
  CvxG::resetStatics();
  // With no size given, the stage's 960 x 540 is taken, and with no state class given the plain
  // CvxState becomes the initial one.
  harness.make(0, 0);
  EXPECT_EQ(CvxG::width, 960);
  EXPECT_EQ(CvxG::height, 540);
  EXPECT_EQ(harness.game->_initialState, runtime::ClassRegistry::of<CvxState>());
}

// A rate of 0 used to make every step infinitely long (update) or the stage stop (draw).
TEST_F(CvxGameTest, UpdateAndDrawRatesOfZeroOrLessAreRefused) {
  struct Case {
    int32_t update, draw;
    const char* message;
  };
  const Case cases[] = {
      {0, 60, "CvxGame: the update rate must be above 0, not 0"},
      {-60, 60, "CvxGame: the update rate must be above 0, not -60"},
      {60, 0, "CvxGame: the draw rate must be above 0, not 0"},
      {60, -1, "CvxGame: the draw rate must be above 0, not -1"},
  };
  for (const Case& c : cases) {
    try {
      makeGame(c.update, c.draw);
      // Reached only if makeGame returns, so an accepted rate fails the test instead of passing
      // unnoticed.
      ADD_FAILURE() << "accepted " << c.update << ", " << c.draw;
    } catch (const runtime::Exception& error) {
      EXPECT_EQ(error.value().toString(), c.message);
    }
    EXPECT_EQ(CvxG::game, nullptr);  // refused before anything was set up
  }
}

TEST_F(CvxGameTest, AGameWithoutAStageIsANullAccessError) {
  // Covers both ways of having no stage: a null current clip, and a clip that exists but has been
  // taken off the stage. Each round ends by putting a fresh clip back, which the next round needs.
  for (bool currentExists : {false, true}) {
    harness.stage->removeChild(lumo::Lib::current);
    if (!currentExists) lumo::Lib::current = nullptr;
    try {
      makeGame();
      ADD_FAILURE() << "made a game without a stage";
    } catch (const runtime::Exception& error) {
      EXPECT_EQ(error.value().toString(), "Null access");
    }
    EXPECT_EQ(CvxG::game, nullptr);
    lumo::Lib::current = make<lumo::display::MovieClip>();
    harness.stage->addChild(lumo::Lib::current);
  }
}

TEST_F(CvxGameTest, AnInitialStateClassThatIsNoStateIsRefused) {
  // The class is properly registered, so the refusal comes from its type and not from an unknown
  // name.
  runtime::ClassValue notAState = runtime::ClassRegistry::add<corvexa::CvxBasic>("corvexa.CvxBasic");
  EXPECT_THROW(harness.make(1920, 1080, notAState), runtime::Exception);
}

TEST_F(CvxGameTest, TheRenderMethodFollowsTheWindowsContextType) {
  struct Case {
    std::optional<std::string> type;
    bool tile;
  };
  const Case cases[] = {{"opengl", true}, {"opengles", true}, {"webgl", true}, {"software", false}, {std::nullopt, false}};
  for (const Case& c : cases) {
    // Each case needs its own harness, because the context type is fixed when the harness is built
    // and the render method is read after its game is made. Having no window counts as blitting,
    // like the software context.
    GameHarness windowed(960, 540, c.type);
    windowed.make(1920, 1080);
    EXPECT_EQ(CvxG::renderTile, c.tile) << c.type.value_or("no window");
    EXPECT_EQ(CvxG::renderBlit, !c.tile);
    EXPECT_EQ(*CvxG::renderMethod, c.tile ? corvexa::CvxRenderMethod::DRAW_TILES : corvexa::CvxRenderMethod::BLITTING);
    EXPECT_EQ(corvexa::CvxObject::defaultPixelPerfectPosition, !c.tile);
  }
}

TEST_F(CvxGameTest, FrameRateSettersKeepTheStepAndTheCapConsistent) {
  auto game = makeGame();
  // At 30 updates a step takes 33.33 ms, more than the cap of 32.33 ms. Without raising the cap
  // the accumulator could never hold a full step and updates would stop.
  EXPECT_EQ(CvxG::set_updateFramerate(30), 30);
  EXPECT_EQ(game->_maxAccumulation, 33.333333333333336);  // raised to one step
  CvxG::set_updateFramerate(60);
  EXPECT_EQ(game->_maxAccumulation, 33.333333333333336);  // never lowered by the update rate
  // Setting the draw rate works the cap out again, even when the rate itself is unchanged, and so
  // brings it back to 32.33.
  CvxG::set_drawFramerate(60);
  EXPECT_EQ(game->_maxAccumulation, 32.333333333333336);

  // A negative update rate is kept with its sign and handed back by the getter, but the step
  // length uses its absolute value. The draw rate's getter gives the positive value instead.
  EXPECT_EQ(CvxG::set_updateFramerate(-60), -60);
  EXPECT_EQ(CvxG::get_updateFramerate(), -60);
  EXPECT_EQ(game->_stepMS, 16.666666666666668);
  EXPECT_EQ(CvxG::set_drawFramerate(-60), -60);
  EXPECT_EQ(CvxG::get_drawFramerate(), 60);
}

TEST_F(CvxGameTest, RatesOfZeroAreRefusedByTheSettersAndTheGameKeepsRunning) {
  auto game = startGame();
  traceSignals();
  // Made before the setters run so that it collects their warnings. A refused setter returns the
  // rate still in force rather than the one asked for.
  testsupport::WarningRecorder warnings;
  EXPECT_EQ(CvxG::set_updateFramerate(0), 60);
  EXPECT_EQ(CvxG::set_drawFramerate(0), 60);
  EXPECT_EQ(CvxG::get_updateFramerate(), 60);
  EXPECT_EQ(CvxG::get_drawFramerate(), 60);
  EXPECT_EQ(game->_stepMS, 16.666666666666668);
  EXPECT_EQ(game->_maxAccumulation, 32.333333333333336);
  EXPECT_EQ(harness.stage->get_frameRate(), 60);
  EXPECT_EQ(warnings.text(), "corvexa: ignoring an update rate of 0; keeping 60\n"
                             "corvexa: ignoring a draw rate of 0; keeping 60\n");
  // A real frame shows that the refused rates left the step length and the cap usable.
  harness.frameAt(17);
  EXPECT_EQ(steps(), 1);
}

TEST_F(CvxGameTest, TheDrawRateReachesTheStageOnlyOnceTheGameIsOnIt) {
  makeGame(60, 30);
  EXPECT_EQ(harness.stage->get_frameRate(), 60);  // not on the stage yet
  harness.addToStage();
  EXPECT_EQ(harness.stage->get_frameRate(), 30);
  CvxG::set_drawFramerate(45);
  EXPECT_EQ(harness.stage->get_frameRate(), 45);
}

TEST_F(CvxGameTest, SetMouseReplacesTheListedMouseInPlaceAndDestroysTheOldOne) {
  // The mouse is found by its place in the input list. Replacing it there keeps the order
  // keyboard, mouse, gamepads.
  auto game = makeGame();
  auto oldMouse = CvxG::get_mouse();
  auto newMouse = make<corvexa::input::mouse::CvxMouse>(game->_inputContainer);
  EXPECT_EQ(CvxG::set_mouse(newMouse), newMouse);
  EXPECT_EQ(CvxG::get_mouse(), newMouse);
  EXPECT_EQ(CvxG::inputs->list[1], newMouse);
  EXPECT_EQ(oldMouse->cursorContainer, nullptr);  // destroyed

  CvxG::inputs->list.remove(newMouse);  // a mouse that is not listed stays as it is
  // The return value is the mouse in force, so a refused replacement shows by getting the old one
  // back.
  EXPECT_EQ(CvxG::set_mouse(make<corvexa::input::mouse::CvxMouse>(nullptr)), newMouse);
  EXPECT_EQ(CvxG::get_mouse(), newMouse);
}

// --- start-up --------------------------------------------------------------------------------

TEST_F(CvxGameTest, StartingDispatchesResetSwitchAndResizeInTheirOrder) {
  makeGame();
  // The listeners need the signals and cameras of a built game, but must be in place before the
  // stage is joined, since the whole start-up runs inside that call.
  traceSignals();
  traceInputs();
  harness.addToStage();
  // The inputs are reset twice, once by the game reset and once by the state switch. The
  // game-start signals enclose the creation of the state, and the new state is already current
  // when preStateCreate fires.
  EXPECT_EQ(trace->take(),
            "preGameReset, inputs.reset, postGameReset, "  // the game reset, with CvxG::reset inside
            "cameraAdded, inputs.reset, preStateSwitch, preGameStart, preStateCreate S1 (current), S1.create, "
            "postGameStart, "
            "postStateSwitch, "                               // the first switch, before any frame
            "S1.onResize 960x540, gameResized 960x540");     // fitted to the stage last
  auto game = harness.game;
  EXPECT_FALSE(game->_gameJustStarted);
  EXPECT_EQ(game->_state, game->_requestedState);
  EXPECT_EQ(harness.stage->get_scaleMode(), lumo::display::StageScaleMode::NO_SCALE);
  EXPECT_EQ(harness.stage->get_align(), lumo::display::StageAlign::TOP_LEFT);
  EXPECT_EQ(harness.stage->get_displayState(), lumo::display::StageDisplayState::NORMAL);
  // Children: the camera, input container, volume overlay, focus-lost overlay (on top).
  ASSERT_EQ(game->get_numChildren(), 4);
  EXPECT_EQ(game->getChildAt(0), CvxG::camera->flashSprite);
  EXPECT_EQ(game->getChildAt(1), game->_inputContainer);
  EXPECT_EQ(game->getChildAt(2), game->soundTray);
  EXPECT_EQ(game->getChildAt(3), game->_focusLostScreen);
  EXPECT_FALSE(game->soundTray->get_visible());
  EXPECT_FALSE(game->_focusLostScreen->get_visible());
}

TEST_F(CvxGameTest, TheGameResetSetsTheEnginesTimingAndCollisionValues) {
  startGame();
  CvxG::timeScale = 0.5;
  CvxG::maxElapsed = 1;
  CvxG::autoPause = false;
  CvxG::fixedTimestep = false;
  CvxG::worldDivisions = 3;
  CvxG::elapsed = 7;
  // The values above were moved away from their defaults first, so each check below shows a real
  // change. The reset is only a request here and is carried out by the next frame.
  harness.game->_resetGame = true;
  harness.frameAt(17);
  EXPECT_FALSE(harness.game->_resetGame);
  EXPECT_EQ(CvxG::timeScale, 1.0);
  EXPECT_EQ(CvxG::maxElapsed, 0.1);
  EXPECT_TRUE(CvxG::autoPause);
  EXPECT_TRUE(CvxG::fixedTimestep);
  EXPECT_EQ(CvxG::worldDivisions, 6);
  // The world reaches 10 beyond the game on every side: it starts at -10, and its size is 1920 +
  // 20 by 1080 + 20.
  EXPECT_EQ(CvxG::worldBounds->x, -10);
  EXPECT_EQ(CvxG::worldBounds->y, -10);
  EXPECT_EQ(CvxG::worldBounds->width, 1940);
  EXPECT_EQ(CvxG::worldBounds->height, 1100);
  // The range is checked rather than a value, since the seed may differ from run to run.
  EXPECT_GE(CvxG::random->initialSeed, 1);
  EXPECT_LE(CvxG::random->initialSeed, 2147483646);
  EXPECT_EQ(CvxG::random->internalSeed, CvxG::random->initialSeed);
}

TEST_F(CvxGameTest, WithoutSkippingTheSplashTheFirstStateIsTheSplashAndTheGameHasNotStartedYet) {
  harness.make(1920, 1080, tracedStateClass(), 1.0, 60, 60, false);
  traceSignals();
  harness.addToStage();
  EXPECT_TRUE(std::dynamic_pointer_cast<corvexa::system::CvxSplash>(harness.game->_state));
  EXPECT_EQ(corvexa::system::CvxSplash::nextState, tracedStateClass());
  // The splash has been shown by now, so a later request for the initial state will skip it.
  EXPECT_TRUE(harness.game->_skipSplash);
  EXPECT_FALSE(harness.game->_gameJustStarted);
  // The search text matches both preGameStart and postGameStart, so neither may have fired.
  EXPECT_EQ(trace->text().find("GameStart"), std::string::npos);
}

// --- the frame loop --------------------------------------------------------------------------

TEST_F(CvxGameTest, TheAccumulatorRunsWholeStepsCapsLateTimeAndFollowsTheClockBack) {
  startGame();
  traceSignals();
  auto game = harness.game;
  harness.frameAt(0);  // no time passed, but the accumulator starts one step full
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(game->_accumulator, 0);
  trace->clear();

  // The accumulator is empty, so 0 + 50 is cut to 32.33; one step of 16.67 leaves 15.67.
  harness.frameAt(50);  // 50 ms, capped at 32.333...: one step
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(game->_elapsedMS, 50);
  EXPECT_EQ(game->_accumulator, 15.666666666666668);
  trace->clear();

  // 15.67 + 1000 is cut to 32.33 again, which gives the same remainder as before. The cap applies
  // to the sum, not to the time of the frame alone.
  harness.frameAt(1050);  // a second late: still one step; the rest is dropped
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(game->_accumulator, 15.666666666666668);
  trace->clear();

  // 15.67 - 10 leaves 5.67, less than one step.
  harness.frameAt(1040);  // the clock went back: the accumulator only shrinks
  EXPECT_EQ(game->_elapsedMS, -10);
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(game->_accumulator, 5.666666666666668);
  EXPECT_EQ(trace->take(), "preDraw, S1.draw, postDraw");  // the draw runs all the same

  // 5.67 + 11 makes exactly one step of 16.67, so a full step counts when it is reached, not only
  // when it is passed.
  harness.frameAt(1051);  // 16.666... is reached again
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(game->ticks, 1051);
  EXPECT_EQ(game->_total, 1051);
}

TEST_F(CvxGameTest, AFrameRunsAsManyStepsAsTheCapAllowsThenDrawsOnce) {
  startGame(120, 60);  // 8.33 ms steps, 32.33 ms cap: up to three steps
  traceSignals();
  // Three steps use 25 of the 32.33 ms, and the 7.33 left are less than a fourth step of 8.33.
  // However many steps run, drawing happens once, after the last of them.
  harness.frameAt(1000);
  EXPECT_EQ(steps(), 3);
  EXPECT_EQ(CvxG::elapsed, 1.0 / 120);
  const auto& entries = trace->entries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "preDraw"), 1);
  EXPECT_EQ(entries.back(), "postDraw");
}

TEST_F(CvxGameTest, OneUpdateStepRunsItsPartsInOrder) {
  startGame();
  traceSignals();
  traceInputs();
  harness.frameAt(17);
  EXPECT_EQ(trace->take(), "preUpdate, inputs.update, S1.update, postUpdate, preDraw, S1.draw, postDraw");
  EXPECT_EQ(CvxG::elapsed, 0.016666666666666666);
}

TEST_F(CvxGameTest, PluginsRunBeforeTheStateWhileTheyExistAndAreActive) {
  struct Plugin : corvexa::CvxBasic {
    TracePtr trace;
    void update(double elapsed) override { trace->add("plugin.update"); }
    void draw() override { trace->add("plugin.draw"); }
  };
  startGame();
  auto plugin = make<Plugin>();
  plugin->trace = trace;
  CvxG::plugins->add(plugin);
  harness.frameAt(17);
  EXPECT_EQ(trace->take(), "plugin.update, S1.update, plugin.draw, S1.draw");
  // Activity gates the update and visibility gates the draw, so both are switched off to silence
  // the plugin fully.
  plugin->set_active(false);
  plugin->set_visible(false);
  harness.frameAt(34);
  EXPECT_EQ(trace->take(), "S1.update, S1.draw");
  EXPECT_EQ(CvxG::plugins->list.length(), 3);  // left in the list, after the timer and tween managers
}

TEST_F(CvxGameTest, TheVariableStepRunsOnceAFrameWithACappedElapsedTime) {
  startGame();
  CvxG::fixedTimestep = false;
  traceSignals();
  // The elapsed time is now the frame's own: 40 ms gives 0.04 s, with no accumulator involved.
  harness.frameAt(40);
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(CvxG::elapsed, 0.04);
  // The trace is not cleared, so the count of two covers both frames. This frame took 1000 ms, but
  // its elapsed time is held to 0.1 s.
  harness.frameAt(1040);
  EXPECT_EQ(steps(), 2);
  EXPECT_EQ(CvxG::elapsed, 0.1);  // maxElapsed at time scale 1
  CvxG::timeScale = 2;
  // One millisecond at time scale 2 gives 0.002 s.
  harness.frameAt(1041);
  EXPECT_EQ(CvxG::elapsed, 0.002);
}

TEST_F(CvxGameTest, TheSwipeListIsEmptiedAfterEveryStep) {
  startGame();
  harness.frameAt(0);
  // A null entry will do, because only the emptying of the list is checked.
  CvxG::swipes->push(nullptr);
  harness.frameAt(17);
  EXPECT_TRUE(CvxG::swipes->empty());
}

TEST_F(CvxGameTest, EveryDrawClearsTheCamerasToTheirColourFirst) {
  startGame();
  auto camera = CvxG::camera;
  ASSERT_TRUE(camera && camera->canvas);
  // A value that no draw here would produce, so the 0 below proves that the counter is reset for
  // each draw.
  corvexa::graphics::tile::CvxDrawBaseItem::drawCalls = 99;
  camera->bgColor = 0xFF102030;
  harness.frameAt(17);
  EXPECT_EQ(corvexa::graphics::tile::CvxDrawBaseItem::drawCalls, 0);  // nothing was batched
  // Without clearing first, the fill commands would pile up, and the second frame would show two
  // instead of one.
  EXPECT_EQ(camera->canvas->get_graphics()->_commands().size(), 1u);  // the background, cleared and filled again
  harness.frameAt(34);
  EXPECT_EQ(camera->canvas->get_graphics()->_commands().size(), 1u);
  // The top byte is the alpha. At 0 the old fill is still cleared, but no new one follows, so the
  // command list ends up empty.
  camera->bgColor = 0x00102030;  // a transparent colour fills nothing
  harness.frameAt(51);
  EXPECT_TRUE(camera->canvas->get_graphics()->_commands().empty());
}

TEST_F(CvxGameTest, InBlitModeEveryDrawFitsTheCameraBuffersToTheirCamerasFirst) {
  // The software context selects blitting, where a camera draws into a bitmap buffer instead of a
  // canvas.
  GameHarness software(960, 540, std::string("software"));
  software.start(1920, 1080, tracedStateClass(), 1.0, 60, 60, true);
  auto camera = CvxG::camera;
  ASSERT_TRUE(camera && camera->buffer);
  camera->set_width(800);
  camera->set_height(600);
  camera->bgColor = 0xFF102030;
  software.frameAt(17);
  EXPECT_EQ(camera->buffer->get_width(), 800);
  EXPECT_EQ(camera->buffer->get_height(), 600);
  // The last pixel of an 800 x 600 buffer. It has the background colour only if the buffer was
  // resized before it was filled.
  EXPECT_EQ(camera->buffer->getPixel32(799, 599), 0xFF102030u);  // cleared at its new size
}

// --- state switches --------------------------------------------------------------------------

TEST_F(CvxGameTest, ARequestedSwitchTakesEffectAtTheStartOfTheNextStep) {
  startGame();
  traceSignals();
  traceInputs();
  auto game = harness.game;
  // Uses up the full step the accumulator starts with, so that the next frame, 17 ms later, runs
  // exactly one step.
  harness.frameAt(0);
  trace->clear();
  auto next = newState();
  game->_requestedState = next;
  EXPECT_EQ(game->_state->get_exists(), true);  // nothing happens until the next step
  harness.frameAt(17);
  // The order matters to states: the old one is destroyed before the new one is created, and the
  // new one is already current during its create. The same step then goes on to update the new
  // state, so no frame is drawn without an update.
  EXPECT_EQ(trace->take(),
            "cameraRemoved, cameraAdded, inputs.reset, preStateSwitch, S1.destroy, preStateCreate S2 (current), "
            "S2.create, postStateSwitch, "
            "preUpdate, inputs.update, S2.update, postUpdate, preDraw, S2.draw, postDraw");
  EXPECT_EQ(game->_state, next);
}

TEST_F(CvxGameTest, ASwitchEmptiesTheTimersBeforeTheOldStateGoesAndDropsUnusedGraphicsAfterIt) {
  startGame();
  // The cache key is made of the size and the colour as a signed number, so 0xFFFFFFFF appears as
  // -1 in the keys below.
  auto unused = CvxG::bitmap->create(1, 1, 0xFFFFFFFF);
  auto used = CvxG::bitmap->create(2, 2, 0xFFFFFFFF);
  // A use count above 0 keeps the graphic through the clean-up after the switch.
  used->set_useCount(1);
  auto timer = make<corvexa::util::CvxTimer>();
  timer->start(10);
  struct Watcher : TracedGameState {
    // Looks at the engine from inside the old state's destroy, the one moment that lies between
    // emptying the timers and dropping the graphics.
    void destroy() override {
      trace->add(std::string("timers at destroy: ") + (corvexa::util::CvxTimer::globalManager->_timers->empty() ? "none" : "some"));
      trace->add(std::string("graphic at destroy: ") + (CvxG::bitmap->get("1x1:-1") ? "cached" : "gone"));
      TracedGameState::destroy();
    }
  };
  harness.game->_state = make<Watcher>();  // the state to be switched away from
  harness.game->_requestedState = newState();
  trace->clear();
  harness.frameAt(17);
  // Searching backwards from position 0 is a test for how the text starts; the rest of the trace
  // is not compared.
  EXPECT_EQ(trace->text().rfind("timers at destroy: none, graphic at destroy: cached", 0), 0u) << trace->text();
  EXPECT_EQ(CvxG::bitmap->get("1x1:-1"), nullptr);
  EXPECT_EQ(CvxG::bitmap->get("2x2:-1"), used);
}

TEST_F(CvxGameTest, WithResetOnStateSwitchOffASwitchLeavesTheInputsAlone) {
  startGame();
  traceInputs();
  // With the flag off, inputs.reset is missing from the trace while the ordinary update of the
  // inputs remains.
  CvxG::inputs->resetOnStateSwitch = false;
  harness.game->_requestedState = newState();
  harness.frameAt(17);
  EXPECT_EQ(trace->take(), "S1.destroy, S2.create, inputs.update, S2.update, S2.draw");
}

TEST_F(CvxGameTest, AnInactiveStateGetsNoUpdateAndNoSwitchWhileAPendingResetStillRuns) {
  startGame();
  traceSignals();
  traceInputs();
  auto game = harness.game;
  harness.frameAt(0);
  trace->clear();
  game->_state->set_active(false);
  game->_requestedState = newState();
  // The reset is handled before the state's activity is looked at, which is why it still runs
  // here.
  game->_resetGame = true;
  harness.frameAt(17);
  // The reset asks for a fresh initial state, but no switch happens and nothing is updated.
  EXPECT_EQ(trace->take(), "preGameReset, inputs.reset, postGameReset, preDraw, S1.draw, postDraw");
  // The request stays pending, so the switch happens as soon as the state is active again.
  EXPECT_NE(game->_state, game->_requestedState);
  EXPECT_EQ(state()->name, "S1");

  game->_state->set_visible(false);
  harness.frameAt(34);
  EXPECT_TRUE(trace->empty());  // invisible as well: nothing at all

  game->_state->set_active(true);
  harness.frameAt(51);
  EXPECT_EQ(trace->text().rfind("cameraRemoved, cameraAdded, inputs.reset, preStateSwitch, S1.destroy, preGameStart", 0), 0u);
}

TEST_F(CvxGameTest, ADestroyedStateIsNeitherUpdatedNorDrawn) {
  startGame();
  // The destroyed state is still the game's current one; it is skipped because it no longer
  // exists, not because the pointer is empty.
  harness.game->_state->destroy();
  trace->clear();
  harness.frameAt(17);
  EXPECT_TRUE(trace->empty());
}

TEST_F(CvxGameTest, SubStatesOpenAndCloseInsideTheStepOfTheGame) {
  struct Overlay : corvexa::CvxSubState {
    TracePtr trace;
    void create() override { trace->add("overlay.create"); }
    void update(double elapsed) override { trace->add("overlay.update"); }
    void draw() override { trace->add("overlay.draw"); }
  };
  startGame();
  auto overlay = make<Overlay>();
  overlay->trace = trace;
  // This only asks for the sub-state. It is opened after the state's update in the next frame, and
  // gets its own create and first update within that same step.
  state()->openSubState(overlay);
  harness.frameAt(17);
  EXPECT_EQ(trace->take(), "S1.update, overlay.create, overlay.update, S1.draw, overlay.draw");
  harness.frameAt(34);
  EXPECT_EQ(trace->take(), "overlay.update, S1.draw, overlay.draw");  // the covered state is frozen
  // Lets the covered state update while the overlay is still attached. The closing is likewise
  // only a request, and by the time it is carried out the overlay gets no further update or draw.
  state()->persistentUpdate = true;
  overlay->close();
  harness.frameAt(51);
  EXPECT_EQ(trace->take(), "S1.update, S1.draw");  // closed at the state's reset, after its update
}

// --- VCR -------------------------------------------------------------------------------------

TEST_F(CvxGameTest, APausedVcrHoldsFramesUntilAStepIsAskedForOrASwitchIsPending) {
  startGame();
  traceSignals();
  auto game = harness.game;
  CvxG::vcr->paused = true;
  harness.frameAt(17);
  EXPECT_TRUE(trace->empty());
  // A request is good for a single frame: it is cleared when used, and the frame after it is held
  // again.
  CvxG::vcr->stepRequested = true;
  harness.frameAt(34);
  EXPECT_FALSE(CvxG::vcr->stepRequested);
  EXPECT_EQ(steps(), 1);
  trace->clear();
  harness.frameAt(51);
  EXPECT_TRUE(trace->empty());
  // A pending switch gets past the pause without any step request.
  game->_requestedState = newState();
  harness.frameAt(68);
  EXPECT_EQ(state()->name, "S2");
}

// --- focus -----------------------------------------------------------------------------------

TEST_F(CvxGameTest, LosingFocusWithAutoPauseShowsTheOverlayAndStopsStepsWhileTheVolumeOverlayMoves) {
  startGame();
  traceSignals();
  traceInputs();
  auto game = harness.game;
  harness.frameAt(0);
  trace->clear();
  harness.deactivate();
  EXPECT_EQ(trace->take(), "focusLost, inputs.onFocusLost");
  EXPECT_TRUE(game->_focusLostScreen->get_visible());
  EXPECT_EQ(harness.stage->get_frameRate(), 10);

  // The volume overlay runs on the frame clock rather than on update steps, so it can finish its
  // movement while the game is paused.
  game->soundTray->show(true);
  double accumulator = game->_accumulator;
  harness.frameAt(600);
  harness.frameAt(1200);  // the overlay's second is over
  harness.frameAt(1300);  // sliding up
  EXPECT_TRUE(trace->empty());  // no step, no draw
  // The clock keeps being read during the pause, so the time away does not arrive as one long
  // frame on return.
  EXPECT_EQ(game->ticks, 1300);
  EXPECT_EQ(game->_accumulator, accumulator);  // not fed while paused
  EXPECT_LT(game->soundTray->get_y(), 0);
  harness.frameAt(2000);
  EXPECT_FALSE(game->soundTray->active);
  EXPECT_FALSE(game->soundTray->get_visible());

  harness.activate();
  EXPECT_EQ(trace->take(), "focusGained, inputs.onFocus");
  EXPECT_FALSE(game->_focusLostScreen->get_visible());
  EXPECT_EQ(harness.stage->get_frameRate(), 60);
  // Only the 17 ms since the last paused frame count. The accumulator was left at 0, and 17 is
  // enough for one step of 16.67.
  harness.frameAt(2017);  // goes on from the old accumulator: the time in between is lost
  EXPECT_EQ(steps(), 1);
}

TEST_F(CvxGameTest, WithoutAutoPauseFocusChangesOnlyTellTheSignals) {
  startGame();
  traceSignals();
  traceInputs();
  CvxG::autoPause = false;
  harness.deactivate();
  // The inputs are told only under auto-pause, so their entry is missing here and the update steps
  // go on without focus.
  EXPECT_EQ(trace->take(), "focusLost");
  EXPECT_FALSE(harness.game->_focusLostScreen->get_visible());
  EXPECT_EQ(harness.stage->get_frameRate(), 60);
  harness.frameAt(17);
  EXPECT_EQ(steps(), 1);
  trace->clear();
  harness.activate();
  EXPECT_EQ(trace->take(), "focusGained");
}

TEST_F(CvxGameTest, SwitchingAutoPauseOffWhilePausedLeavesTheOverlayAfterActivate) {
  startGame();
  harness.deactivate();
  // The flag is read afresh at each focus event, so activating now takes the path that touches
  // neither the overlay nor the frame rate.
  CvxG::autoPause = false;
  harness.activate();
  EXPECT_TRUE(harness.game->_focusLostScreen->get_visible());
  EXPECT_EQ(harness.stage->get_frameRate(), 10);
}

// --- resizing --------------------------------------------------------------------------------

TEST_F(CvxGameTest, AResizeFitsTheGameAndRecentresTheOverlays) {
  startGame();
  traceSignals();
  harness.resize(1000, 540);
  EXPECT_EQ(trace->take(), "S1.onResize 1000x540, gameResized 1000x540");
  auto game = harness.game;
  // The game scales by the smaller of 1000 / 1920 and 540 / 1080, which is 0.5. That gives 960 x
  // 540 and leaves 40 spare pixels, 20 on each side.
  EXPECT_EQ(game->get_x(), 20);  // letterboxed: 960 x 540 in the middle
  // The overlays are children of the game and move with it, so the offset is taken off again to
  // keep them placed against the stage.
  EXPECT_EQ(game->_focusLostScreen->get_x(), -20);
  // 0.5 * 840 - 20 is 400. At a width of 960 it is 0.5 * 800 - 0, again 400, so the value is the
  // same after both resizes.
  EXPECT_EQ(game->soundTray->get_x(), 0.5 * (1000 - 160) - 20);
  harness.resize(960, 540);
  EXPECT_EQ(game->get_x(), 0);
  EXPECT_EQ(game->soundTray->get_x(), 400);
}

} // namespace
