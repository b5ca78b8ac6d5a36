/*
 * Holds an event's type, flags and targets, which a dispatcher sets and reads as it goes from
 * object to object. Targets are held weakly, so a kept event does not keep its dispatcher alive.
 */
#include "lumo/events/Event.h"

#include "lumo/events/EventDispatcher.h"

namespace lumo::events {

namespace {

std::weak_ptr<runtime::Object> weakOf(EventDispatcher* dispatcher) {
  if (!dispatcher) return {};
  return dispatcher->weak_from_this();
}

// The unchecked cast holds because both target fields are set only through weakOf(), which takes
// an EventDispatcher.
std::shared_ptr<EventDispatcher> lockDispatcher(const std::weak_ptr<runtime::Object>& weak) {
  return std::static_pointer_cast<EventDispatcher>(weak.lock());
}

} // namespace

void Event::init(std::string type, bool bubbles, bool cancelable) {
  runtime::Object::init();
  type_ = std::move(type);
  bubbles_ = bubbles;
  cancelable_ = cancelable;
}

std::shared_ptr<EventDispatcher> Event::get_target() const { return lockDispatcher(target_); }
std::shared_ptr<EventDispatcher> Event::get_currentTarget() const { return lockDispatcher(currentTarget_); }

void Event::preventDefault() {
  if (cancelable_) defaultPrevented_ = true;
}

void Event::stopPropagation() { propagationStopped_ = true; }

// Sets both flags because the bubbling loop looks only at propagationStopped_, while the loop over
// one object's listeners looks only at the immediate one.
void Event::stopImmediatePropagation() {
  propagationStopped_ = true;
  immediatePropagationStopped_ = true;
}

std::string Event::toString() const {
  return std::string("[Event type=\"") + type_ + "\" bubbles=" + (bubbles_ ? "true" : "false") +
         " cancelable=" + (cancelable_ ? "true" : "false") + "]";
}

void Event::_setTarget(EventDispatcher* target) { target_ = weakOf(target); }
void Event::_setCurrentTarget(EventDispatcher* target) { currentTarget_ = weakOf(target); }

} // namespace lumo::events
