#pragma once
#include "corvexa/util/ICvxDestroyable.h"

namespace corvexa::util {

// A destroyable object that can hand itself back to its class's pool.
class ICvxPooled : public ICvxDestroyable {
public:
  virtual void put() = 0;
};

} // namespace corvexa::util
