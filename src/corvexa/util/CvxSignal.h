#pragma once
// Signals that dispatch zero to three values; listeners take the same values.
#include "corvexa/util/CvxBaseSignal.h"
#include "runtime/Callback.h"

namespace corvexa::util {

template <class... Args>
class CvxSignal : public CvxBaseSignal<runtime::Callback<void(Args...)>> {
  friend runtime::Access;

protected:
  CvxSignal() = default;

public:
  using Listener = runtime::Callback<void(Args...)>;

  void dispatch(Args... values) { this->walkHandlers(values...); }
};

using CvxSignal0 = CvxSignal<>;
template <class T1> using CvxSignal1 = CvxSignal<T1>;
template <class T1, class T2> using CvxSignal2 = CvxSignal<T1, T2>;
template <class T1, class T2, class T3> using CvxSignal3 = CvxSignal<T1, T2, T3>;

} // namespace corvexa::util
