#pragma once
// A cell of the quad tree's object lists. Cells come from a class-wide free
// list and go back to it; they are never freed while the program runs, so
// a steady game makes no new ones.
#include <cstdint>
#include <memory>

#include "corvexa/util/ICvxDestroyable.h"

namespace corvexa {
class CvxObject;
}

namespace corvexa::system {

class CvxLinkedList : public util::ICvxDestroyable {
public:
  std::shared_ptr<CvxObject> object;  // the object held; null in the pool
  CvxLinkedList* next = nullptr;      // the following cell; the next free cell while in the pool
  bool exists = true;                 // false while in the pool

  static CvxLinkedList* recycle();  // a free cell, or a new one
  void destroy() override;          // this cell and every following one go back to the free list
  static int32_t madeCount();       // cells made since start-up

  // State below is read by tests and friends; not part of the interface.
  static inline CvxLinkedList* _cachedListsHead = nullptr;  // top of the free list
  static inline int32_t _NUM_CACHED_CVX_LIST = 0;           // cells in the free list

private:
  static CvxLinkedList* make();
};

} // namespace corvexa::system
