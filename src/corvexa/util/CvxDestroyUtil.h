#pragma once
// Null-safe releasing: each helper returns what the caller stores back into
// the field it passed, so `field = CvxDestroyUtil::destroy(field);`.
#include <cstddef>
#include <memory>

#include "corvexa/util/ICvxDestroyable.h"
#include "corvexa/util/ICvxPooled.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/DisplayObject.h"
#include "lumo/display/DisplayObjectContainer.h"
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

  static std::nullptr_t dispose(const std::shared_ptr<lumo::display::BitmapData>& bitmap);
  // Disposes a bitmap of another size and gives null; one of this size comes back untouched.
  static std::shared_ptr<lumo::display::BitmapData> disposeIfNotEqual(
      const std::shared_ptr<lumo::display::BitmapData>& bitmap, double width, double height);
  // Takes the child out when the parent contains it.
  static std::nullptr_t removeChild(const std::shared_ptr<lumo::display::DisplayObjectContainer>& parent,
                                    const std::shared_ptr<lumo::display::DisplayObject>& child);
};

} // namespace corvexa::util
