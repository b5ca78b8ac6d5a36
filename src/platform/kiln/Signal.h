#pragma once
// A list of listeners called with the same arguments: the application's exit
// event and the loader queue's progress and completion. Listeners are found
// again by callback identity; higher priority first, then in order of adding.
#include <algorithm>
#include <vector>

#include "runtime/Callback.h"

namespace kiln {

template <class... Args>
class Signal {
public:
  using Listener = runtime::Callback<void(Args...)>;

  // A listener already present is not added twice.
  void add(const Listener& listener, bool once = false, int priority = 0) {
    if (!listener || has(listener)) return;
    auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.priority < priority; });
    entries_.insert(at, Entry{listener, once, priority});
  }
  void remove(const Listener& listener) {
    std::erase_if(entries_, [&](const Entry& e) { return e.listener == listener; });
  }
  bool has(const Listener& listener) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.listener == listener; });
  }
  void removeAll() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

  // Calls the listeners present when the dispatch starts; one removed meanwhile is skipped.
  void dispatch(Args... args) {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& entry : snapshot) {
      if (!has(entry.listener)) continue;
      if (entry.once) remove(entry.listener);
      entry.listener(args...);
    }
  }

private:
  struct Entry {
    Listener listener;
    bool once;
    int priority;
  };
  std::vector<Entry> entries_;
};

} // namespace kiln
