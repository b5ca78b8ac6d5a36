/*
 * Sets up and maintains the class-wide state that the rest of the engine reads through CvxG.
 * Start-up runs resetStatics once by way of initStatics, then init fills in what depends on a game
 * object and a stage. The rate setters push their values into that game's step length and
 * accumulator cap, so init has to come before them. reset restores timing, random, input, sound
 * and world values but keeps the objects init made. overlap runs one collision test at a time,
 * because the quad tree's working state is shared.
 */
#include "corvexa/CvxG.h"

#include <cmath>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxGame.h"
#include "corvexa/CvxObject.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/EngineClasses.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/input/CvxSwipe.h"
#include "corvexa/input/gamepad/CvxGamepadManager.h"
#include "corvexa/input/keyboard/CvxKeyboard.h"
#include "corvexa/input/mouse/CvxMouse.h"
#include "corvexa/math/CvxRandom.h"
#include "corvexa/math/CvxRect.h"
#include "corvexa/system/CvxQuadTree.h"
#include "corvexa/system/CvxSplash.h"
#include "corvexa/system/CvxVersion.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/frontEnds/DebuggerFrontEnd.h"
#include "corvexa/system/frontEnds/InputFrontEnd.h"
#include "corvexa/system/frontEnds/PluginFrontEnd.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "corvexa/system/frontEnds/VCRFrontEnd.h"
#include "corvexa/system/scaleModes/RatioScaleMode.h"
#include "corvexa/tweens/CvxTween.h"
#include "corvexa/tweens/CvxTweenManager.h"
#include "corvexa/util/CvxSave.h"
#include "corvexa/util/CvxTimer.h"
#include "corvexa/util/CvxTimerManager.h"
#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "runtime/Dyn.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"
#include "runtime/Warning.h"

namespace corvexa {

using runtime::make;

// The flag is raised before the work starts, so a call that arrives from inside registration or
// resetStatics returns at once instead of repeating it.
void CvxG::initStatics() {
  static bool done = false;
  if (done) return;
  done = true;
  registerEngineClasses();
  resetStatics();
}

void CvxG::resetStatics() {
  // Other classes' class-wide values first: CvxG's own may be made from them.
  system::CvxSplash::nextState = nullptr;
  CvxCamera::defaultZoom = 1.0;
  CvxObject::defaultPixelPerfectPosition = false;
  graphics::CvxGraphic::defaultPersist = false;
  CvxSprite::defaultImageFailed = false;
  util::CvxTimer::globalManager = nullptr;  // made again with the plugin front end
  tweens::CvxTween::globalManager = nullptr;

  timeScale = 1.0;
  autoPause = true;
  fixedTimestep = true;
  worldDivisions = 6;
  VERSION = make<system::CvxVersion>(4, 9, 0);
  elapsed = 0;
  maxElapsed = 0.1;
  scaleMode = make<system::scaleModes::RatioScaleMode>();
  worldBounds = math::CvxRect::get(0, 0, 0, 0);
  save = make<util::CvxSave>();
  random = make<math::CvxRandom>();
  swipes = std::make_shared<runtime::Array<std::shared_ptr<input::CvxSwipe>>>();
  inputs = make<system::frontEnds::InputFrontEnd>();
  debugger = make<system::frontEnds::DebuggerFrontEnd>();
  bitmap = make<system::frontEnds::BitmapFrontEnd>();
  cameras = make<system::frontEnds::CameraFrontEnd>();
  initialZoom = 0;
  initialWidth = 0;
  initialHeight = 0;
  signals = make<system::frontEnds::SignalFrontEnd>();

  // Everything else starts empty.
  camera = nullptr;
  game = nullptr;
  updateFramerate = 0;
  drawFramerate = 0;
  renderMethod.reset();
  // Both flags stay false until initRenderMethod picks a method, so code that branches on them
  // before init takes neither path.
  renderBlit = false;
  renderTile = false;
  width = 0;
  height = 0;
  mouse = nullptr;
  keys = nullptr;
  gamepads = nullptr;
  vcr = nullptr;
  plugins = nullptr;
  sound = nullptr;
}

void CvxG::init(const std::shared_ptr<CvxGame>& game, int32_t width, int32_t height, double zoom) {
  CvxG::game = game;
  // A negative size is taken as its absolute value, so -640 gives 640, and initialWidth and
  // initialHeight copy the corrected values.
  CvxG::width = runtime::toInt(std::fabs(static_cast<double>(width)));
  CvxG::height = runtime::toInt(std::fabs(static_cast<double>(height)));
  initRenderMethod();
  initialWidth = CvxG::width;
  initialHeight = CvxG::height;
  CvxCamera::defaultZoom = zoom;
  initialZoom = zoom;
  // Needs lumo::Lib::current to be on a stage, which CvxGame::init has checked before it calls
  // this.
  scaleMode->onMeasure(lumo::Lib::current->get_stage()->get_stageWidth(), lumo::Lib::current->get_stage()->get_stageHeight());
  keys = inputs->add(make<input::keyboard::CvxKeyboard>());
  set_mouse(inputs->add(make<input::mouse::CvxMouse>(game->_inputContainer)));
  gamepads = inputs->add(make<input::gamepad::CvxGamepadManager>());
  save->bind("corvexa");
  plugins = make<system::frontEnds::PluginFrontEnd>();
  vcr = make<system::frontEnds::VCRFrontEnd>();
  sound = make<system::frontEnds::SoundFrontEnd>();
}

// Blitting is the fallback: without a window, or with a context type that is not one of the three
// GL names, the first assignment stands. Both flags are derived from renderMethod, so exactly one
// of them is true afterwards.
void CvxG::initRenderMethod() {
  renderMethod = CvxRenderMethod::BLITTING;
  std::shared_ptr<lumo::display::StageWindow> window = lumo::Lib::current->get_stage()->get_window();
  runtime::Dyn type = window ? window->get_context().field("type") : runtime::Dyn();
  if (type.isString() && (type.asString() == "opengl" || type.asString() == "opengles" || type.asString() == "webgl"))
    renderMethod = CvxRenderMethod::DRAW_TILES;
  renderBlit = renderMethod == CvxRenderMethod::BLITTING;
  renderTile = renderMethod == CvxRenderMethod::DRAW_TILES;
  CvxObject::defaultPixelPerfectPosition = renderBlit;
}

void CvxG::reset() {
  random->reseed();
  bitmap->reset();
  inputs->reset();
  sound->destroy(true);
  elapsed = 0;
  timeScale = 1.0;
  maxElapsed = 0.1;
  autoPause = true;
  fixedTimestep = true;
  // The world reaches 10 pixels past the game on each side, hence the 20 added to the size: a
  // width of 640 gives -10 to 650.
  worldBounds->x = -10;
  worldBounds->y = -10;
  worldBounds->width = runtime::wrapAdd(width, 20);
  worldBounds->height = runtime::wrapAdd(height, 20);
  worldDivisions = 6;
}

// The first mouse is added; a later one takes its predecessor's place through inputs->replace.
// When that yields nothing, the old mouse stays in use, is returned and is not destroyed.
std::shared_ptr<input::mouse::CvxMouse> CvxG::set_mouse(const std::shared_ptr<input::mouse::CvxMouse>& newMouse) {
  if (!mouse) {
    mouse = inputs->add(newMouse);
    return mouse;
  }
  std::shared_ptr<input::mouse::CvxMouse> replaced = inputs->replace(mouse, newMouse);
  if (!replaced) return mouse;
  // Held locally because the field is overwritten next; the old mouse is destroyed only once the
  // field points at its successor.
  std::shared_ptr<input::mouse::CvxMouse> oldMouse = mouse;
  mouse = replaced;
  oldMouse->destroy();
  return newMouse;
}

int32_t CvxG::set_updateFramerate(int32_t rate) {
  // A rate of 0 would make the step endless; the game keeps the rate it has.
  if (rate == 0) {
    runtime::warn(runtime::WarningArea::Corvexa, "ignoring an update rate of 0; keeping " + runtime::formatInt(updateFramerate));
    return updateFramerate;
  }
  updateFramerate = rate;
  // The absolute value gives a negative rate the same step length as its positive counterpart. A
  // rate of 50 gives 20 ms and 0.02 s.
  game->_stepMS = std::fabs(1000.0 / rate);
  game->_stepSeconds = game->_stepMS / 1000;
  // The game loop runs a step only once a full step length has accumulated, so a lower cap would
  // stop updates for good. At 50 draws a second the cap is 39 ms; 20 updates a second need 50 ms,
  // so it rises to 50.
  if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
  return rate;
}

int32_t CvxG::set_drawFramerate(int32_t rate) {
  // A rate of 0 would stop the frames; the game keeps the rate it has.
  if (rate == 0) {
    runtime::warn(runtime::WarningArea::Corvexa, "ignoring a draw rate of 0; keeping " + runtime::formatInt(drawFramerate));
    return drawFramerate;
  }
  drawFramerate = runtime::toInt(std::fabs(static_cast<double>(rate)));
  // Before the game is on a stage there is nothing to set here; CvxGame::create applies the stored
  // rate later.
  if (game->get_stage()) game->get_stage()->set_frameRate(drawFramerate);
  // Just under two draw frames: 50 draws a second give 2000 / 50 - 1 = 39 ms.
  game->_maxAccumulation = 2000.0 / drawFramerate - 1;
  if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
  return rate;
}

bool CvxG::set_fullscreen(bool value) {
  lumo::Lib::current->get_stage()->set_displayState(value ? lumo::display::StageDisplayState::FULL_SCREEN
                                                          : lumo::display::StageDisplayState::NORMAL);
  return value;
}

bool CvxG::overlap(const std::shared_ptr<CvxBasic>& first, const std::shared_ptr<CvxBasic>& second,
                   const OverlapNotify& notify, const OverlapProcess& process) {
  std::shared_ptr<CvxBasic> tested = first;
  if (!tested) {
    if (!game) runtime::throwNullAccess();
    tested = game->_state;
  }
  // Null stands for testing the group against itself, so the same object given twice is not passed
  // on as a second group.
  std::shared_ptr<CvxBasic> against = second == tested ? nullptr : second;
  // The quad tree's working state is class-wide: a test started from a callback
  // of a running one would overwrite it under the running test's feet.
  static bool testing = false;
  if (testing)
    throw runtime::Exception(runtime::Dyn(std::string(
        "CvxG.overlap: an overlap test cannot start inside the callback of another; test after it ends")));
  // Set only after the guard above, so a refused nested call leaves the running test's class-wide
  // value alone.
  system::CvxQuadTree::divisions = worldDivisions;
  const math::CvxRect& bounds = *worldBounds;
  std::shared_ptr<system::CvxQuadTree> tree =
      system::CvxQuadTree::recycle(bounds.x, bounds.y, bounds.width, bounds.height, nullptr);
  // The tree goes back to its pool also when a callback throws.
  testing = true;
  // Declared after `tree`, so it is destroyed first, while the tree it refers to is still held. It
  // clears the flag too; otherwise one throwing callback would leave later overlap calls refused.
  struct Release {
    system::CvxQuadTree& tree;
    ~Release() {
      tree.destroy();
      testing = false;
    }
  } release{*tree};
  tree->load(tested, against, notify, process);
  return tree->execute();
}

} // namespace corvexa
