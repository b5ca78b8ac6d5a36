#pragma once
// The pool of one class: hands out the most recently returned object first
// and makes a new one from the class value when none is left.
#include <cstdint>
#include <memory>

#include "corvexa/util/ICvxPool.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Object.h"

namespace corvexa::util {

template <class T>
class CvxPool : public runtime::Object, public ICvxPool {
  friend runtime::Access;

protected:
  CvxPool() = default;

public:

  void init(runtime::ClassValue objectClass) {
    _class = objectClass;
  }

  // The last object handed back, or a new default-constructed one; null when
  // the class value makes no T.
  std::shared_ptr<T> get() {
    if (_count != 0) {
      _count--;
      return _pool.get(_count);
    }
    return _class ? _class->template createAs<T>() : nullptr;
  }

  // Destroys and stores the object without asking whether it is pooled already.
  void putUnsafe(const std::shared_ptr<T>& object) {
    if (!object) return;
    object->destroy();
    _pool.set(_count, object);
    _count++;
  }

  // As putUnsafe, but an object that is already available is left alone.
  void put(const std::shared_ptr<T>& object) {
    if (!object) return;
    int32_t index = _pool.indexOf(object);
    if (index == -1 || index >= _count) putUnsafe(object);
  }

  // State below is read by tests and friends; not part of the interface.
  runtime::Array<std::shared_ptr<T>> _pool;  // entries below _count are available
  runtime::ClassValue _class = nullptr;      // what a new object is made from
  int32_t _count = 0;                        // number of available objects
};

} // namespace corvexa::util
