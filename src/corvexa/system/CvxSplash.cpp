/*
 * Plays a timed logo animation straight on the stage, then hands over to the next state. create()
 * saves and overrides some engine settings, builds the logo sprite and the caption, and starts one
 * timer per part. Each timer calls timerCallback, which draws the part numbered by _curPart; the
 * fifth call starts the fades, and the end of the logo's fade runs onComplete. That restores the
 * settings, clears the stage and asks the game for nextState, which must be set by then.
 */
#include "corvexa/system/CvxSplash.h"

#include <array>
#include <string>
#include <utility>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/input/keyboard/CvxKeyboard.h"
#include "corvexa/system/CvxAssets.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "corvexa/tweens/CvxEase.h"
#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/media/Sound.h"
#include "lumo/text/TextFormat.h"
#include "lumo/text/TextFormatAlign.h"
#include "lumo/utils/Assets.h"
#include "runtime/Dyn.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Warning.h"

namespace corvexa::system {

namespace {

constexpr const char* kCaption = "Corvexa";

using Point = std::pair<double, double>;

// The logo's parts around its centre, in the order they show: the diamond, then the corners top
// left, top right, bottom left, bottom right.
const std::array<std::vector<Point>, 5>& partPoints() {
  // Each outline ends on its first point. The corners reuse the diamond's vertices, so their inner
  // edges run along its sides: the top left one shares (0, -37) and (-37, 0).
  static const std::array<std::vector<Point>, 5> points = {{
      {{0, -37}, {1, -37}, {37, 0}, {37, 1}, {1, 37}, {0, 37}, {-37, 1}, {-37, 0}, {0, -37}},
      {{-50, -50}, {-25, -50}, {0, -37}, {-37, 0}, {-50, -25}, {-50, -50}},
      {{50, -50}, {25, -50}, {1, -37}, {37, 0}, {50, -25}, {50, -50}},
      {{-50, 50}, {-25, 50}, {0, 37}, {-37, 1}, {-50, 25}, {-50, 50}},
      {{50, 50}, {25, 50}, {1, 37}, {37, 1}, {50, 25}, {50, 50}},
  }};
  return points;
}

// The object's alpha to 0 over three seconds, fast at first.
void fadeOut(const std::shared_ptr<runtime::Object>& object, const tweens::TweenCallback& onComplete) {
  auto options = std::make_shared<tweens::TweenOptions>();
  options->ease = tweens::EaseFunction(&tweens::CvxEase::quadOut);
  options->onComplete = onComplete;
  runtime::Dyn to = runtime::Dyn::record();
  to.setField("alpha", 0.0);
  tweens::CvxTween::tween(runtime::Dyn(object), to, 3.0, options);
}

} // namespace

void CvxSplash::create() {
  _cachedBgColor = CvxG::cameras->get_bgColor();
  CvxG::cameras->set_bgColor(0xFF000000u);
  _cachedTimestep = CvxG::fixedTimestep;
  CvxG::fixedTimestep = false;
  _cachedAutoPause = CvxG::autoPause;
  CvxG::autoPause = false;
  CvxG::keys->enabled = false;
  // These three tables and partPoints() run in parallel: entry i of each belongs to part i.
  // timerCallback counts to a fixed 5, so a new part needs a change in all of these places.
  _times = {0.041, 0.184, 0.334, 0.495, 0.636};
  _colors = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
  _functions = {&CvxSplash::drawGreen, &CvxSplash::drawYellow, &CvxSplash::drawRed, &CvxSplash::drawBlue,
                &CvxSplash::drawLightBlue};
  auto self = sharedAs<CvxSplash>();
  // No timer carries a part number; the parts come in order because the times ascend.
  for (double time : _times)
    runtime::make<util::CvxTimer>()->start(time, util::CvxTimer::Callback::bind(self, &CvxSplash::timerCallback), 1);
  auto stage = lumo::Lib::current->get_stage();
  const int32_t stageWidth = stage->get_stageWidth();
  const int32_t stageHeight = stage->get_stageHeight();
  _sprite = runtime::make<lumo::display::Sprite>();
  stage->addChild(_sprite);
  _gfx = _sprite->get_graphics();
  _text = runtime::make<lumo::text::TextField>();
  _text->set_selectable(false);
  _text->set_embedFonts(true);
  auto format = runtime::make<lumo::text::TextFormat>(CvxAssets::FONT_DEFAULT, 16, 0xFFFFFF);
  format->align = lumo::text::TextFormatAlign::CENTER;
  _text->set_defaultTextFormat(format);
  _text->set_text(kCaption);
  stage->addChild(_text);
  // Placing needs both the sprite and the caption, so it waits until they are built.
  onResize(stageWidth, stageHeight);
  if (!muted) playJingle();
}

// A jingle that is missing or did not decode is skipped: the splash runs silently.
void CvxSplash::playJingle() {
  const std::string id = std::string(CvxAssets::SOUND_CORVEXA) + CvxAssets::SOUND_EXTENSION;
  auto sound = lumo::utils::Assets::exists(id) ? lumo::utils::Assets::getSound(id) : nullptr;
  if (!sound || !sound->isLoaded()) {
    runtime::warn(runtime::WarningArea::CorvexaSound, "the jingle \"" + id + "\" is missing or did not load; the splash runs silently");
    return;
  }
  CvxG::sound->load(sound)->play();
}

void CvxSplash::timerCallback(const util::CvxTimer::Ptr& timer) {
  (this->*_functions[static_cast<size_t>(_curPart)])();
  _text->set_textColor(_colors[static_cast<size_t>(_curPart)]);
  _text->set_text(kCaption);
  _curPart++;
  // The fifth call raises _curPart from 4 to 5 at about 0.636 s, so the fades end near 3.6 s. Only
  // the logo's fade carries onComplete, which must run once.
  if (_curPart != 5) return;
  fadeOut(_sprite, tweens::TweenCallback::bind(sharedAs<CvxSplash>(), &CvxSplash::onComplete));
  fadeOut(_text, nullptr);
}

void CvxSplash::drawPart(int32_t part) {
  const std::vector<Point>& points = partPoints()[static_cast<size_t>(part)];
  // Nothing clears the graphics between calls, so the parts add up to the whole logo.
  _gfx->beginFill(_colors[static_cast<size_t>(part)]);
  _gfx->moveTo(points[0].first, points[0].second);
  for (size_t i = 1; i < points.size(); i++) _gfx->lineTo(points[i].first, points[i].second);
  _gfx->endFill();
}

// _functions holds members without arguments, so each part number gets a wrapper of its own.
void CvxSplash::drawGreen() { drawPart(0); }
void CvxSplash::drawYellow() { drawPart(1); }
void CvxSplash::drawRed() { drawPart(2); }
void CvxSplash::drawBlue() { drawPart(3); }
void CvxSplash::drawLightBlue() { drawPart(4); }

void CvxSplash::onComplete(const tweens::CvxTween::Ptr& tween) {
  CvxG::cameras->set_bgColor(_cachedBgColor);
  CvxG::fixedTimestep = _cachedTimestep;
  CvxG::autoPause = _cachedAutoPause;
  CvxG::keys->enabled = true;
  auto stage = lumo::Lib::current->get_stage();
  stage->removeChild(_sprite);
  stage->removeChild(_text);
  std::shared_ptr<CvxGame> game = CvxG::game;
  if (!nextState) runtime::throwNullAccess();
  auto next = nextState->createAs<CvxState>();
  // The running state can refuse the switch; the request is stored only when switchTo agrees.
  if (game->_state->switchTo(next)) game->_requestedState = next;
  game->_gameJustStarted = true;
}

void CvxSplash::onResize(int32_t width, int32_t height) {
  const double scaleX = CvxG::game->get_scaleX();
  const double scaleY = CvxG::game->get_scaleY();
  _sprite->set_x(width * 0.5);
  // At a height of 960 and scale 2 the logo's centre lands at 480 - 40 = 440 and the caption's top
  // at 440 + 160 = 600.
  _sprite->set_y(height * 0.5 - 20 * scaleY);
  // The caption is itself scaled by scaleX, so the division makes it span the window: a width of
  // 1280 at scale 2 gives 640, shown as 1280.
  _text->set_width(width / scaleX);
  _text->set_x(0);
  _text->set_y(_sprite->get_y() + 80 * scaleY);
  _text->set_scaleX(scaleX);
  _sprite->set_scaleX(scaleX);
  _text->set_scaleY(scaleY);
  _sprite->set_scaleY(scaleY);
}

void CvxSplash::destroy() {
  _sprite = nullptr;
  _gfx = nullptr;
  _text = nullptr;
  _times.clear();
  _colors.clear();
  _functions.clear();
  CvxState::destroy();
}

} // namespace corvexa::system
