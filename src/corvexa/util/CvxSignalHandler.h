#pragma once
// One registration of a listener with a signal.
#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Object.h"

namespace corvexa::util {

template <class Listener>
class CvxSignalHandler : public runtime::Object, public ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxSignalHandler() = default;

public:
  Listener listener;          // null once destroyed
  bool dispatchOnce = false;  // removed after its first call

  void init(Listener listener, bool dispatchOnce) {
    this->listener = std::move(listener);
    this->dispatchOnce = dispatchOnce;
  }
  void destroy() override { listener = nullptr; }
};

} // namespace corvexa::util
