#pragma once
// Null-safe releasing: each helper returns what the caller stores back into
// the field it passed, so `field = CvxDestroyUtil::destroy(field);`.
#include <cstddef>
#include <memory>

#include "corvexa/util/ICvxDestroyable.h"
#include "corvexa/util/ICvxPooled.h"
#include "runtime/Array.h"

namespace corvexa::util {

class CvxDestroyUtil {
public:
  template <class T>
  static std::nullptr_t destroy(const std::shared_ptr<T>& object) {
    if (object) static_cast<ICvxDestroyable&>(*object).destroy();
    return nullptr;
  }

  // Destroys every element, also those a destroy() appends, then empties the array (which stays).
  template <class T>
  static std::nullptr_t destroyArray(const std::shared_ptr<runtime::Array<std::shared_ptr<T>>>& array) {
    if (!array) return nullptr;
    for (int32_t i = 0; i < array->length(); i++) {
      std::shared_ptr<T> element = (*array)[i];
      if (element) static_cast<ICvxDestroyable&>(*element).destroy();
    }
    array->clear();
    return nullptr;
  }

  template <class T>
  static std::nullptr_t put(const std::shared_ptr<T>& object) {
    if (object) static_cast<ICvxPooled&>(*object).put();
    return nullptr;
  }

  // Puts every element back, then empties the array (which stays).
  template <class T>
  static std::nullptr_t putArray(const std::shared_ptr<runtime::Array<std::shared_ptr<T>>>& array) {
    if (!array) return nullptr;
    for (int32_t i = 0; i < array->length(); i++) {
      std::shared_ptr<T> element = (*array)[i];
      if (element) static_cast<ICvxPooled&>(*element).put();
    }
    array->clear();
    return nullptr;
  }
};

} // namespace corvexa::util
