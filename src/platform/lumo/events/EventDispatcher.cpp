/*
 * Keeps listeners grouped by type and sorted by priority, and calls them on the target and then,
 * for a bubbling event, on its ancestors. Entries are shared between the lists and the snapshots
 * of running dispatches, so listeners may add or remove others during a call: the removed flag
 * reaches a snapshot that the list's own change does not. The event carries the stop flags from
 * one object to the next.
 */
#include "lumo/events/EventDispatcher.h"

#include <algorithm>

namespace lumo::events {

EventDispatcher::~EventDispatcher() {
  // Entries still referenced by a running dispatch's snapshot must not run for a dead object.
  for (auto& typeListeners : listeners_)
    for (auto& entry : typeListeners.entries) entry->removed = true;
}

// The pointer is into listeners_, so it holds only until another type is added there.
EventDispatcher::TypeListeners* EventDispatcher::find(const std::string& type) {
  for (auto& typeListeners : listeners_)
    if (typeListeners.type == type) return &typeListeners;
  return nullptr;
}

const EventDispatcher::TypeListeners* EventDispatcher::find(const std::string& type) const {
  return const_cast<EventDispatcher*>(this)->find(type);
}

void EventDispatcher::addEventListener(const std::string& type, const Listener& listener, bool useCapture,
                                       int32_t priority, bool useWeakReference) {
  if (!listener) return;
  TypeListeners* typeListeners = find(type);
  if (!typeListeners) {
    listeners_.push_back(TypeListeners{type, {}});
    typeListeners = &listeners_.back();
  }
  auto& entries = typeListeners->entries;
  // Priority is not compared: adding the same listener again with another priority leaves the old
  // one in force.
  for (const auto& entry : entries)
    if (entry->capture == useCapture && entry->listener == listener) return;
  bool wasEmpty = entries.empty();
  auto entry = std::make_shared<Entry>(Entry{listener, useCapture, priority, false});
  // After every listener of the same or a higher priority.
  auto position = std::find_if(entries.begin(), entries.end(),
                               [priority](const std::shared_ptr<Entry>& e) { return e->priority < priority; });
  // With priorities 5, 0, 0 in the list, a new 3 goes in after the 5, and a new 0 goes last.
  entries.insert(position, std::move(entry));
  if (wasEmpty) _listenersChanged(type, true);
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener, bool useCapture) {
  TypeListeners* typeListeners = find(type);
  if (!typeListeners) return;
  auto& entries = typeListeners->entries;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if ((*it)->capture != useCapture || !((*it)->listener == listener)) continue;
    (*it)->removed = true;
    // A running dispatch may still hold this entry, and skips it by the flag just set. The type
    // itself stays in listeners_ with an empty list, which is why lookups also test for emptiness.
    entries.erase(it);
    if (entries.empty()) _listenersChanged(type, false);
    return;
  }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  const TypeListeners* typeListeners = find(type);
  return typeListeners && !typeListeners->entries.empty();
}

void EventDispatcher::callListeners(Event& event) {
  TypeListeners* typeListeners = find(event.get_type());
  if (!typeListeners || typeListeners->entries.empty()) return;
  event._setCurrentTarget(this);
  // A snapshot: listeners added meanwhile wait for the next dispatch.
  std::vector<std::shared_ptr<Entry>> snapshot = typeListeners->entries;
  // Only the snapshot is used from here on, since a listener that adds a new type can move the
  // lists in memory.
  for (const auto& entry : snapshot) {
    if (entry->removed || entry->capture) continue;
    entry->listener(event);
    if (event._immediatePropagationStopped()) return;
  }
}

bool EventDispatcher::dispatchEvent(const std::shared_ptr<Event>& event) {
  if (!event) return true;
  // Keeps this object alive while its own listeners may drop the last other reference.
  auto self = weak_from_this().lock();
  event->_setTarget(this);
  callListeners(*event);
  if (event->get_bubbles()) {
    std::vector<std::shared_ptr<runtime::Object>> ancestors;
    // The path is read after the target's own listeners ran, so a parent they changed counts. It
    // is then fixed, and the shared pointers keep the ancestors alive while listeners on the way
    // up run.
    for (EventDispatcher* ancestor = _bubbleParent(); ancestor; ancestor = ancestor->_bubbleParent())
      ancestors.push_back(ancestor->weak_from_this().lock());
    for (const auto& ancestor : ancestors) {
      // Tested before each ancestor, so a stop lets the current object's remaining listeners
      // finish first.
      if (event->_propagationStopped() || !ancestor) break;
      static_cast<EventDispatcher*>(ancestor.get())->callListeners(*event);
    }
  }
  // Only the current target is cleared; the event still names its target after the dispatch.
  event->_setCurrentTarget(nullptr);
  return !event->isDefaultPrevented();
}

} // namespace lumo::events
