#include "corvexa/system/CvxLinkedList.h"

#include <deque>

#include "corvexa/CvxObject.h"

namespace corvexa::system {

namespace {

// Owns every cell ever made, in blocks, so that a list walk stays in few
// cache lines; the free list and the trees only point into it.
std::deque<CvxLinkedList>& allCells() {
  static std::deque<CvxLinkedList> cells;
  return cells;
}

} // namespace

CvxLinkedList* CvxLinkedList::make() {
  return &allCells().emplace_back();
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
