/*
 * Runs the start-up screen from the stage event to the "unload" event. Being added to the stage
 * calls onInit(), which builds the screen and starts the frame handler; "complete" calls
 * onLoaded(), which here only records that loading is done. The frame handler then waits for the
 * least display time, sends "unload" and destroys the screen.
 */
#include "corvexa/system/CvxBasePreloader.h"

#include "kiln/Clock.h"
#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/events/ProgressEvent.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::system {

using lumo::events::Event;
using lumo::events::Listener;
using lumo::events::ProgressEvent;

void DefaultPreloader::init() {
  Sprite::init();
  addEventListener(Event::ADDED_TO_STAGE, Listener::bind(sharedAs<DefaultPreloader>(), &DefaultPreloader::onAddedToStage));
}

void DefaultPreloader::onLoaded() { dispatchEvent(runtime::make<Event>(Event::UNLOAD)); }

void DefaultPreloader::onAddedToStage(Event& event) {
  auto self = sharedAs<DefaultPreloader>();
  removeEventListener(Event::ADDED_TO_STAGE, Listener::bind(self, &DefaultPreloader::onAddedToStage));
  onInit();
  const lumo::display::LoaderInfo& loaderInfo = lumo::Lib::current->loaderInfo;
  // Reports the bytes already loaded, as no progress event has been handled yet.
  onUpdate(runtime::toInt(loaderInfo.bytesLoaded), runtime::toInt(loaderInfo.bytesTotal));
  addEventListener(ProgressEvent::PROGRESS, Listener::bind(self, &DefaultPreloader::onProgress));
  addEventListener(Event::COMPLETE, Listener::bind(self, &DefaultPreloader::onComplete));
}

void DefaultPreloader::onProgress(Event& event) {
  auto& progress = dynamic_cast<ProgressEvent&>(event);
  onUpdate(runtime::toInt(progress.get_bytesLoaded()), runtime::toInt(progress.get_bytesTotal()));
}

void DefaultPreloader::onComplete(Event& event) {
  // Cancels the default action of "complete", so that the end of the screen is left to onLoaded().
  event.preventDefault();
  auto self = sharedAs<DefaultPreloader>();
  removeEventListener(ProgressEvent::PROGRESS, Listener::bind(self, &DefaultPreloader::onProgress));
  removeEventListener(Event::COMPLETE, Listener::bind(self, &DefaultPreloader::onComplete));
  onLoaded();
}

void CvxBasePreloader::init(double givenMinDisplayTime) {
  DefaultPreloader::init();
  minDisplayTime = givenMinDisplayTime;
  // The display time counts from here, not from the moment the screen reaches the stage.
  _startTime = kiln::Clock::epochMs();
}

void CvxBasePreloader::onInit() {
  auto stage = lumo::Lib::current->get_stage();
  stage->set_scaleMode(lumo::display::StageScaleMode::NO_SCALE);
  stage->set_align(lumo::display::StageAlign::TOP_LEFT);
  create();
  addEventListener(Event::ENTER_FRAME, Listener::bind(sharedAs<CvxBasePreloader>(), &CvxBasePreloader::onEnterFrame));
}

void CvxBasePreloader::onLoaded() {
  _loaded = true;
  _percent = 1;
}

void CvxBasePreloader::onEnterFrame(Event& event) {
  const double now = kiln::Clock::epochMs();
  const double total = minDisplayTime * 1000;
  const double elapsed = now - _startTime;
  double percent = _percent;
  // Time caps the percent: with a least time of 2 seconds and loading done, 500 ms gives 500 /
  // 2000 = 0.25. Before onLoaded() the percent is still 0.
  if (total > 0 && percent > elapsed / total) percent = elapsed / total;
  if (!_destroyed) update(percent);
  // Both conditions must hold; testing total first avoids dividing by 0 when there is no least
  // time.
  if (_loaded && (total <= 0 || elapsed / total >= 1)) {
    removeEventListener(Event::ENTER_FRAME, Listener::bind(sharedAs<CvxBasePreloader>(), &CvxBasePreloader::onEnterFrame));
    // Named with its class, because the override in this class only sets the flags and would send
    // no "unload".
    DefaultPreloader::onLoaded();
    destroy();
    // Keeps update() from running on a screen whose parts destroy() has dropped.
    _destroyed = true;
  }
}

std::shared_ptr<lumo::display::Bitmap> CvxBasePreloader::createBitmap(
    runtime::ClassValue bitmapClass, const std::function<void(lumo::display::Bitmap&)>& setUp) {
  if (!bitmapClass) runtime::throwNullAccess();  // the engine's classes are not registered yet
  auto bitmap = runtime::make<lumo::display::Bitmap>(bitmapClass->createAs<lumo::display::BitmapData>());
  setUp(*bitmap);
  return bitmap;
}

} // namespace corvexa::system
