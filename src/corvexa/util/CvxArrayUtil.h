#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>

#include "runtime/Array.h"
#include "runtime/Dyn.h"

namespace corvexa::util {

class CvxArrayUtil {
public:
  // Empties the array from the end; with recursive, every removed element that
  // is itself an array is emptied the same way first. Null stays null.
  template <class T>
  static std::shared_ptr<runtime::Array<T>> clearArray(const std::shared_ptr<runtime::Array<T>>& array,
                                                       bool recursive = false) {
    if (!array) return nullptr;
    while (!array->empty()) {
      T element = array->pop();
      if (recursive) clearElement(element);
    }
    return array;
  }

  // Shortens the array to the new length; never grows it, ignores a negative length.
  template <class T>
  static std::shared_ptr<runtime::Array<T>> setLength(const std::shared_ptr<runtime::Array<T>>& array,
                                                      int32_t newLength) {
    if (array && newLength >= 0 && newLength < array->length()) {
      while (array->length() > newLength) array->pop();
    }
    return array;
  }

private:
  template <class>
  struct IsArrayPtr : std::false_type {};
  template <class U>
  struct IsArrayPtr<std::shared_ptr<runtime::Array<U>>> : std::true_type {};

  template <class T>
  static void clearElement(T& element) {
    if constexpr (IsArrayPtr<T>::value) {
      clearArray(element, true);
    } else if constexpr (std::is_same_v<T, runtime::Dyn>) {
      clearDyn(element);
    }
  }

  static void clearDyn(const runtime::Dyn& value) {
    auto array = value.asArray();
    if (!array) return;
    while (array->length() > 0) clearDyn(array->pop());
  }
};

} // namespace corvexa::util
