#pragma once
// The listener list and its rules: one record per listener (two bindings of
// one method to one object are one listener), removals asked for during a
// dispatch wait until the outermost dispatch ends, and listeners added during
// a dispatch are called in it.
#include <cstdint>
#include <memory>

#include "corvexa/util/CvxDestroyUtil.h"
#include "corvexa/util/CvxSignalHandler.h"
#include "corvexa/util/ICvxSignal.h"
#include "runtime/Array.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Object.h"

namespace corvexa::util {

template <class Listener>
class CvxBaseSignal : public runtime::Object, public ICvxSignal {
  friend runtime::Access;

protected:
  CvxBaseSignal() = default;

public:
  using Handler = CvxSignalHandler<Listener>;
  using HandlerList = runtime::Array<std::shared_ptr<Handler>>;

  std::shared_ptr<HandlerList> handlers;       // in registration order; null once destroyed
  std::shared_ptr<HandlerList> pendingRemove;  // removals asked for while dispatching
  // How many dispatches of this signal are running; a nested dispatch of the
  // same signal must not end the outer one's queueing.
  int32_t dispatchDepth = 0;

  void init() {
    handlers = std::make_shared<HandlerList>();
    pendingRemove = std::make_shared<HandlerList>();
  }

  void add(const Listener& listener) {
    if (listener) registerListener(listener, false);
  }

  // The listener's record, new or existing; throws when it exists with the other once flag.
  std::shared_ptr<Handler> registerListener(const Listener& listener, bool dispatchOnce) {
    if (!handlers) return nullptr;
    for (const auto& handler : *handlers) {
      if (!(handler->listener == listener)) continue;
      if (handler->dispatchOnce == dispatchOnce) return handler;
      throw runtime::Exception(
          runtime::Dyn("You cannot addOnce() then add() the same listener without removing the relationship first."));
    }
    auto handler = runtime::make<Handler>(listener, dispatchOnce);
    handlers->push(handler);
    return handler;
  }

  void remove(const Listener& listener) {
    if (!listener || !handlers) return;
    for (int32_t i = 0; i < handlers->length(); i++) {
      std::shared_ptr<Handler> handler = (*handlers)[i];
      if (!(handler->listener == listener)) continue;
      if (dispatchDepth > 0) {
        if (pendingRemove) pendingRemove->push(handler);
      } else {
        handlers->vector().erase(handlers->vector().begin() + i);
        handler->destroy();
      }
      return;
    }
  }

  std::shared_ptr<Handler> getHandler(const Listener& listener) const {
    if (!handlers) return nullptr;
    for (const auto& handler : *handlers)
      if (handler->listener == listener) return handler;
    return nullptr;
  }

  void destroy() override {
    CvxDestroyUtil::destroyArray(handlers);
    handlers = nullptr;
    pendingRemove = nullptr;
  }

protected:
  // Calls every listener with the values; listeners added meanwhile are
  // called too. An exception from a listener ends the walk; the removals
  // queued so far wait for the next dispatch that runs to its end.
  template <class... Values>
  void walkHandlers(Values&... values) {
    std::shared_ptr<HandlerList> walked = handlers;
    if (!walked) return;
    DepthGuard depth(dispatchDepth);
    for (int32_t i = 0; i < walked->length(); i++) {
      std::shared_ptr<Handler> handler = (*walked)[i];
      if (handler->listener) handler->listener(values...);
      if (handler->dispatchOnce) remove(handler->listener);
    }
    depth.leave();
    if (dispatchDepth > 0 || !pendingRemove || pendingRemove->empty()) return;
    std::shared_ptr<HandlerList> queued = pendingRemove;
    for (int32_t j = 0; j < queued->length(); j++) remove((*queued)[j]->listener);
    pendingRemove = std::make_shared<HandlerList>();
  }

private:
  class DepthGuard {
  public:
    explicit DepthGuard(int32_t& depth) : depth_(depth) { depth_++; }
    ~DepthGuard() { leave(); }
    void leave() {
      if (inside_) depth_--;
      inside_ = false;
    }

  private:
    int32_t& depth_;
    bool inside_ = true;
  };
};

} // namespace corvexa::util
