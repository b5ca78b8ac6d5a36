#pragma once
#include "corvexa/util/ICvxDestroyable.h"

namespace corvexa::util {

// A list of listeners; destroy() is all that code holding any signal needs.
class ICvxSignal : public ICvxDestroyable {};

} // namespace corvexa::util
