#pragma once
// Listeners by event type, called synchronously in priority then registration order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lumo/events/Event.h"
#include "runtime/Callback.h"
#include "runtime/Object.h"

namespace lumo::events {

using Listener = runtime::Callback<void(Event&)>;

class EventDispatcher : public runtime::Object {
  friend runtime::Access;

protected:
  EventDispatcher() = default;

public:
  ~EventDispatcher() override;

  // Adding a listener that is already there (same callback, same capture flag) does nothing.
  // Weak references act as strong ones; capture listeners are kept but never called.
  void addEventListener(const std::string& type, const Listener& listener, bool useCapture = false,
                        int32_t priority = 0, bool useWeakReference = false);
  void removeEventListener(const std::string& type, const Listener& listener, bool useCapture = false);
  bool hasEventListener(const std::string& type) const;
  // Calls the listeners present when it starts; ones removed meanwhile are skipped. Bubbling events
  // then visit each ancestor. A listener's exception ends the dispatch. Returns !isDefaultPrevented().
  virtual bool dispatchEvent(const std::shared_ptr<Event>& event);

protected:
  // The next object a bubbling event visits; display objects give their parent.
  virtual EventDispatcher* _bubbleParent() const { return nullptr; }
  // Called when a type gains its first listener or loses its last one.
  virtual void _listenersChanged(const std::string& type, bool hasListeners) {}

private:
  struct Entry {
    Listener listener;
    bool capture = false;
    int32_t priority = 0;
    bool removed = false;
  };
  struct TypeListeners {
    std::string type;
    std::vector<std::shared_ptr<Entry>> entries;
  };

  TypeListeners* find(const std::string& type);
  const TypeListeners* find(const std::string& type) const;
  void callListeners(Event& event);

  std::vector<TypeListeners> listeners_;
};

} // namespace lumo::events
