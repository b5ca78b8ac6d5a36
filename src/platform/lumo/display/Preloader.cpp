/*
 * Keeps a display on the root clip until both loading and the display have finished, in whichever
 * order. start() marks the end of loading and display_onUnload() the end of the display; whichever
 * comes second reaches complete(), which fires onComplete once.
 */
#include "lumo/display/Preloader.h"

#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/events/ProgressEvent.h"
#include "runtime/Make.h"

namespace lumo::display {

using events::Event;
using events::Listener;

void Preloader::init(const std::shared_ptr<DisplayObject>& display) {
  Object::init();
  if (!display) return;
  display_ = display;
  display_->addEventListener(Event::UNLOAD, Listener::bind(sharedAs<Preloader>(), &Preloader::display_onUnload));
  Lib::current->addChild(display_);
}

void Preloader::update(int32_t loaded, int32_t total) {
  if (!display_) return;
  display_->dispatchEvent(runtime::make<events::ProgressEvent>(events::ProgressEvent::PROGRESS, false, false,
                                                               double(loaded), double(total)));
}

void Preloader::start() {
  if (started_) return;
  started_ = true;
  if (!display_) {
    complete();
    return;
  }
  std::shared_ptr<DisplayObject> display = display_;
  auto event = runtime::make<Event>(Event::COMPLETE, false, true);
  // A "complete" listener may itself send "unload", which empties display_; the second test then
  // keeps "unload" from going out again. The local pointer holds the object meanwhile.
  if (display->dispatchEvent(event) && display_ == display)
    display->dispatchEvent(runtime::make<Event>(Event::UNLOAD));
}

void Preloader::display_onUnload(Event& event) {
  if (!display_) return;
  // Emptying display_ first makes an "unload" sent during the removal stop at the guard above.
  std::shared_ptr<DisplayObject> display = std::move(display_);
  display->removeEventListener(Event::UNLOAD, Listener::bind(sharedAs<Preloader>(), &Preloader::display_onUnload));
  Lib::current->removeChild(display);
  if (started_) complete();
}

void Preloader::complete() {
  if (completed_) return;
  completed_ = true;
  onComplete.dispatch();
}

} // namespace lumo::display
