#include "corvexa/system/CvxLinkedList.h"

#include <vector>

#include "corvexa/CvxObject.h"

namespace corvexa::system {

namespace {

// Owns every cell ever made; the free list and the trees only point into it.
std::vector<std::unique_ptr<CvxLinkedList>>& allCells() {
  static std::vector<std::unique_ptr<CvxLinkedList>> cells;
  return cells;
}

} // namespace

CvxLinkedList* CvxLinkedList::make() {
  allCells().push_back(std::make_unique<CvxLinkedList>());
  return allCells().back().get();
}

CvxLinkedList* CvxLinkedList::recycle() {
  CvxLinkedList* cell = _cachedListsHead;
  if (!cell) return make();
  _cachedListsHead = cell->next;
  _NUM_CACHED_CVX_LIST--;
  cell->exists = true;
  cell->next = nullptr;
  return cell;
}

// Iterative, so that a long list cannot exhaust the stack; a cell already in
// the free list ends the walk, so none is put there twice.
void CvxLinkedList::destroy() {
  CvxLinkedList* cell = this;
  while (cell && cell->exists) {
    CvxLinkedList* following = cell->next;
    cell->object = nullptr;
    cell->exists = false;
    cell->next = _cachedListsHead;
    _cachedListsHead = cell;
    _NUM_CACHED_CVX_LIST++;
    cell = following;
  }
}

int32_t CvxLinkedList::madeCount() { return static_cast<int32_t>(allCells().size()); }

} // namespace corvexa::system
