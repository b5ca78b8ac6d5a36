#pragma once
// Two-phase construction: the C++ constructor only sets field defaults, then
// init(...) runs the construction steps, so virtual calls made there reach the
// most-derived override. Engine objects are created only through make<T>().
#include <memory>
#include <utility>

namespace runtime {

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
  auto object = std::make_shared<T>();
  object->init(std::forward<Args>(args)...);
  return object;
}

} // namespace runtime
