/*
 * Turns the stage's frame events into update steps and draws, and carries the requested state into
 * the running one. init checks its arguments, sets up CvxG and waits for the stage; create then
 * builds the overlays, enters the first state and starts listening for frames. From there
 * onEnterFrame calls step as often as the accumulated time allows and draws once. State changes go
 * through _requestedState, which update compares with _state early in a step before it calls
 * switchState.
 */
#include "corvexa/CvxGame.h"

#include <string>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/CvxState.h"
#include "corvexa/graphics/tile/CvxDrawBaseItem.h"
#include "corvexa/input/CvxSwipe.h"
#include "corvexa/system/CvxSplash.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/frontEnds/InputFrontEnd.h"
#include "corvexa/system/frontEnds/PluginFrontEnd.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "corvexa/system/frontEnds/VCRFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "corvexa/system/ui/CvxFocusLostScreen.h"
#include "corvexa/system/ui/CvxSoundTray.h"
#include "corvexa/util/CvxArrayUtil.h"
#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/utils/Assets.h"
#include "runtime/Dyn.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa {

using lumo::events::Event;
using lumo::events::Listener;

namespace {
[[noreturn]] void refuse(const std::string& message) { throw runtime::Exception(runtime::Dyn("CvxGame: " + message)); }

// A class value that makes instances of Base: the class itself when given, else the default.
runtime::ClassValue classOf(runtime::ClassValue given, runtime::ClassValue base, const char* what) {
  if (!given) return base;
  // The factory is tested as well, so a class of the right family that cannot be instantiated is
  // refused here and not at createAs.
  if (!given->isSubclassOf(base) || !given->factory)
    refuse(std::string(what) + " " + given->name + " is not a class of " + base->name + " that can be made");
  return given;
}
} // namespace

void CvxGame::init(int32_t gameWidth, int32_t gameHeight, runtime::ClassValue initialState, double zoom,
                   int32_t updateFramerate, int32_t drawFramerate, bool skipSplash, bool startFullscreen) {
  // Both rates are checked before CvxG or this object changes. The CvxG setters are more lenient:
  // they ignore 0 and accept a negative rate.
  if (updateFramerate <= 0) refuse("the update rate must be above 0, not " + runtime::formatInt(updateFramerate));
  if (drawFramerate <= 0) refuse("the draw rate must be above 0, not " + runtime::formatInt(drawFramerate));
  runtime::ClassValue stateClass = classOf(initialState, runtime::ClassRegistry::of<CvxState>(), "the initial state");
  std::shared_ptr<lumo::display::Stage> stage = lumo::Lib::current ? lumo::Lib::current->get_stage() : nullptr;
  if (!stage) runtime::throwNullAccess();

  _customFocusLostScreen = runtime::ClassRegistry::of<system::ui::CvxFocusLostScreen>();
  _customSoundTray = runtime::ClassRegistry::of<system::ui::CvxSoundTray>();
  getTimer = &lumo::Lib::getTimer;
  _startFullscreen = startFullscreen;
  _inputContainer = runtime::make<lumo::display::Sprite>();
  if (gameWidth == 0) gameWidth = stage->get_stageWidth();
  if (gameHeight == 0) gameHeight = stage->get_stageHeight();
  // This stores the game pointer in CvxG, and the two rate setters below write the step length and
  // accumulator cap through it.
  CvxG::init(sharedAs<CvxGame>(), gameWidth, gameHeight, zoom);
  CvxG::set_updateFramerate(updateFramerate);
  CvxG::set_drawFramerate(drawFramerate);
  // One full step in hand lets the first unpaused frame with a fixed timestep run an update even
  // if no time has passed. set_updateFramerate has to come first, since it computes _stepMS.
  _accumulator = _stepMS;
  _skipSplash = skipSplash;
  _initialState = stateClass;
  addEventListener(Event::ADDED_TO_STAGE, Listener::bind(sharedAs<CvxGame>(), &CvxGame::create));
}

// Runs when the game reaches the stage. Its listener is removed so that being added again later
// does not build the game twice; without a stage it returns with the listener still in place.
void CvxGame::create(Event& event) {
  std::shared_ptr<lumo::display::Stage> stage = get_stage();
  if (!stage) return;
  std::shared_ptr<CvxGame> self = sharedAs<CvxGame>();
  removeEventListener(Event::ADDED_TO_STAGE, Listener::bind(self, &CvxGame::create));
  _startTime = getTimer();
  _total = runtime::wrapSub(getTimer(), _startTime);
  CvxG::set_fullscreen(_startFullscreen);
  stage->set_scaleMode(lumo::display::StageScaleMode::NO_SCALE);
  stage->set_align(lumo::display::StageAlign::TOP_LEFT);
  stage->set_frameRate(CvxG::get_drawFramerate());
  addChild(_inputContainer);
  // The overlay classes are read only now, so a class stored in these fields after init is the one
  // used, and null falls back to the engine's own.
  soundTray = classOf(_customSoundTray, runtime::ClassRegistry::of<system::ui::CvxSoundTray>(), "the volume overlay")
                  ->createAs<system::ui::CvxSoundTray>();
  addChild(soundTray);
  _focusLostScreen = classOf(_customFocusLostScreen, runtime::ClassRegistry::of<system::ui::CvxFocusLostScreen>(),
                             "the focus-lost overlay")
                         ->createAs<system::ui::CvxFocusLostScreen>();
  addChild(_focusLostScreen);
  stage->addEventListener(Event::DEACTIVATE, Listener::bind(self, &CvxGame::onFocusLost));
  stage->addEventListener(Event::ACTIVATE, Listener::bind(self, &CvxGame::onFocus));
  // resetGame only makes the requested state. The switch is called directly because update returns
  // early while _state is null and would not reach its own switchState.
  resetGame();
  switchState();
  stage->addEventListener(Event::ENTER_FRAME, Listener::bind(self, &CvxGame::onEnterFrame));
  stage->addEventListener(Event::RESIZE, Listener::bind(self, &CvxGame::onResize));
  resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
  lumo::utils::Assets::addEventListener(Event::CHANGE, Listener::bind(CvxG::bitmap, &system::frontEnds::BitmapFrontEnd::onAssetsReload));
}

// Prepares _requestedState and leaves the switch to create or to the next update. Without
// skipSplash the first reset requests the splash and records the initial state as its next one;
// later resets take the first branch because _skipSplash is then true. _gameJustStarted is raised
// here only when no next state was recorded.
void CvxGame::resetGame() {
  CvxG::signals->preGameReset->dispatch();
  if (_skipSplash || system::CvxSplash::nextState) {
    _requestedState = _initialState->createAs<CvxState>();
    if (!system::CvxSplash::nextState) _gameJustStarted = true;
  } else {
    system::CvxSplash::nextState = _initialState;
    _requestedState = runtime::make<system::CvxSplash>();
    _skipSplash = true;
  }
  // Comes after the requested state was made, so that state's constructor runs before the random,
  // cache, input and sound resets.
  CvxG::reset();
  CvxG::signals->postGameReset->dispatch();
}

void CvxGame::onEnterFrame(Event& event) {
  // The differences wrap, so a timer passing the int32_t limit still gives a small value: from
  // 2147483640 to -2147483640 counts as 16 ms. _total moves on even in frames that return early
  // below, so a long pause is not delivered later as one huge elapsed time.
  ticks = runtime::wrapSub(getTimer(), _startTime);
  _elapsedMS = runtime::wrapSub(ticks, _total);
  _total = ticks;
  // Updated before the pause checks, so the volume overlay keeps running while the game stands
  // still.
  if (soundTray && soundTray->active) soundTray->update(_elapsedMS);
  if (_lostFocus && CvxG::autoPause) return;
  // While paused, a frame gets through only for a requested single step, which is used up here, or
  // for a pending state switch.
  if (CvxG::vcr->paused) {
    if (CvxG::vcr->stepRequested) CvxG::vcr->stepRequested = false;
    else if (_state == _requestedState) return;
  }
  if (CvxG::fixedTimestep) {
    _accumulator += _elapsedMS;
    // Time beyond the cap is dropped, so after a stall the game slows down instead of running a
    // burst of steps. With 50 updates and 50 draws a second, a 100 ms frame on an empty
    // accumulator is cut to 39, runs one 20 ms step and leaves 19.
    if (_maxAccumulation < _accumulator) _accumulator = _maxAccumulation;
    while (_accumulator >= _stepMS) {
      step();
      _accumulator -= _stepMS;
    }
  } else {
    step();
  }
  draw();
}

// A reset happens between steps, not in the middle of one; the update that follows finds the new
// requested state and switches to it.
void CvxGame::step() {
  if (_resetGame) {
    resetGame();
    _resetGame = false;
  }
  update();
}

void CvxGame::update() {
  // Without an existing, active state nothing of the step runs, and a pending state switch waits
  // too.
  if (!_state || !_state->get_active() || !_state->get_exists()) return;
  if (_state != _requestedState) switchState();
  updateElapsed();
  CvxG::signals->preUpdate->dispatch();
  updateInput();
  CvxG::sound->update(CvxG::elapsed);
  runtime::Array<std::shared_ptr<CvxBasic>>& plugins = CvxG::plugins->list;
  for (int32_t i = 0; i < plugins.length(); i++) {
    // The copied pointer keeps the plugin alive through its own update even if that removes it
    // from the list, whose length is read again on each pass.
    std::shared_ptr<CvxBasic> plugin = plugins[i];
    if (plugin->get_exists() && plugin->get_active()) plugin->update(CvxG::elapsed);
  }
  std::shared_ptr<CvxState> state = _state;
  state->tryUpdate(CvxG::elapsed);
  // Cameras come after the state, so a camera that follows an object uses its position from this
  // step and not the last.
  CvxCameraList& cameras = *CvxG::cameras->list;
  for (int32_t i = 0; i < cameras.length(); i++) {
    std::shared_ptr<CvxCamera> camera = cameras[i];
    if (camera && camera->get_exists() && camera->get_active()) camera->update(CvxG::elapsed);
  }
  CvxG::signals->postUpdate->dispatch();
  // Emptied only after postUpdate, so its handlers can still read the swipes of this step.
  util::CvxArrayUtil::clearArray(CvxG::swipes);
  set_filters(filtersEnabled ? _filters : nullptr);
}

void CvxGame::updateElapsed() {
  if (CvxG::fixedTimestep) {
    CvxG::elapsed = CvxG::timeScale * _stepSeconds;
    return;
  }
  CvxG::elapsed = (_elapsedMS / 1000) * CvxG::timeScale;
  // The limit is scaled like the time itself, so slow motion keeps the same real-time cap. With
  // maxElapsed 0.1 and timeScale 0.5, a 2000 ms frame gives 1.0 and is cut to 0.05.
  if (CvxG::elapsed > CvxG::maxElapsed * CvxG::timeScale) CvxG::elapsed = CvxG::maxElapsed * CvxG::timeScale;
}

void CvxGame::updateInput() {
  runtime::Array<system::frontEnds::InputFrontEnd::Manager>& managers = CvxG::inputs->list;
  for (int32_t i = 0; i < managers.length(); i++) managers[i]->update();
}

// Works in passes over the cameras: clear them, let plugins and the state draw into them, render
// the batches in tile mode, then add the effects. The order decides what covers what, with the
// state above the plugins and the effects on top.
void CvxGame::draw() {
  if (!_state || !_state->get_visible() || !_state->get_exists()) return;
  CvxG::signals->preDraw->dispatch();
  if (CvxG::renderTile) graphics::tile::CvxDrawBaseItem::drawCalls = 0;
  CvxCameraList& cameras = *CvxG::cameras->list;
  for (int32_t i = 0; i < cameras.length(); i++) {
    std::shared_ptr<CvxCamera> camera = cameras[i];
    if (!camera || !camera->get_exists() || !camera->get_visible()) continue;
    if (CvxG::renderTile) {
      camera->clearDrawStack();
      camera->canvas->get_graphics()->clear();
      // The colour and its alpha byte are passed separately here: 0x80FF0000 becomes 0xFF0000 at
      // strength 128 / 255, about 0.5. The blit path below leaves the alpha in the colour.
      camera->fill(camera->bgColor & 0xFFFFFF, camera->useBgAlphaBlending, ((camera->bgColor >> 24) & 0xFF) / 255.0);
    } else {
      // Buffer locking does nothing on this platform.
      camera->checkResize();
      camera->fill(camera->bgColor, camera->useBgAlphaBlending, 1.0);
      camera->screen->dirty = true;
    }
  }
  runtime::Array<std::shared_ptr<CvxBasic>>& plugins = CvxG::plugins->list;
  for (int32_t i = 0; i < plugins.length(); i++) {
    std::shared_ptr<CvxBasic> plugin = plugins[i];
    if (plugin->get_exists() && plugin->get_visible()) plugin->draw();
  }
  std::shared_ptr<CvxState> state = _state;
  state->draw();
  // In tile mode the drawing so far has only queued batches; they must be rendered before drawFX,
  // or the overlays would end up beneath the scene.
  for (int32_t i = 0; CvxG::renderTile && i < cameras.length(); i++) {
    std::shared_ptr<CvxCamera> camera = cameras[i];
    if (camera && camera->get_exists() && camera->get_visible()) camera->render();
  }
  for (int32_t i = 0; i < cameras.length(); i++) {
    std::shared_ptr<CvxCamera> camera = cameras[i];
    if (!camera || !camera->get_exists() || !camera->get_visible()) continue;
    camera->drawFX();
    // Marked again because the buffer was painted after the first mark.
    if (CvxG::renderBlit) camera->screen->dirty = true;
  }
  CvxG::signals->postDraw->dispatch();
}

// Tears down in a fixed order: preStateSwitch fires while the old state is still intact, and the
// cache is cleared after that state is destroyed but before the new one runs create. On the first
// call there is no old state to destroy.
void CvxGame::switchState() {
  CvxG::cameras->reset();
  CvxG::inputs->onStateSwitch();
  CvxG::sound->destroy();
  CvxG::signals->preStateSwitch->dispatch();
  if (_state) _state->destroy();
  CvxG::bitmap->clearCache();
  _state = _requestedState;
  if (_gameJustStarted) CvxG::signals->preGameStart->dispatch();
  CvxG::signals->preStateCreate->dispatch(_state);
  _state->create();
  // Follows create, so handlers of postGameStart find a state that is already built.
  if (_gameJustStarted) gameStart();
  CvxG::signals->postStateSwitch->dispatch();
}

void CvxGame::gameStart() {
  CvxG::signals->postGameStart->dispatch();
  // Later switches skip both game-start signals until resetGame raises the flag again.
  _gameJustStarted = false;
}

void CvxGame::onResize(Event& event) {
  std::shared_ptr<lumo::display::Stage> stage = get_stage();
  int32_t width = stage->get_stageWidth();
  int32_t height = stage->get_stageHeight();
  if (CvxG::renderTile) CvxG::bitmap->onContext();
  resizeGame(width, height);
}

void CvxGame::resizeGame(int32_t width, int32_t height) {
  // The scale mode measures first, because the state and the cameras resize from its results.
  CvxG::scaleMode->onMeasure(width, height);
  if (_state) _state->onResize(width, height);
  CvxG::cameras->resize();
  CvxG::signals->gameResized->dispatch(width, height);
  if (_focusLostScreen) _focusLostScreen->draw();
  if (soundTray) soundTray->screenCenter();
}

void CvxGame::onFocusLost(Event& event) {
  // Set even when autoPause is off, since onEnterFrame tests both on each frame; switching
  // autoPause on while the window is unfocused therefore pauses the game.
  _lostFocus = true;
  CvxG::signals->focusLost->dispatch();
  if (_state) _state->onFocusLost();
  if (!CvxG::autoPause) return;
  if (_focusLostScreen) _focusLostScreen->set_visible(true);
  if (std::shared_ptr<lumo::display::Stage> stage = get_stage()) stage->set_frameRate(focusLostFramerate);
  CvxG::sound->onFocusLost();
  runtime::Array<system::frontEnds::InputFrontEnd::Manager>& managers = CvxG::inputs->list;
  for (int32_t i = 0; i < managers.length(); i++) managers[i]->onFocusLost();
}

void CvxGame::onFocus(Event& event) {
  _lostFocus = false;
  CvxG::signals->focusGained->dispatch();
  if (_state) _state->onFocus();
  if (!CvxG::autoPause) return;
  if (_focusLostScreen) _focusLostScreen->set_visible(false);
  // Losing focus lowered only the stage's rate, so the draw rate kept in CvxG is still the one to
  // restore.
  if (std::shared_ptr<lumo::display::Stage> stage = get_stage()) stage->set_frameRate(CvxG::get_drawFramerate());
  CvxG::sound->onFocus();
  runtime::Array<system::frontEnds::InputFrontEnd::Manager>& managers = CvxG::inputs->list;
  for (int32_t i = 0; i < managers.length(); i++) managers[i]->onFocus();
}

} // namespace corvexa
