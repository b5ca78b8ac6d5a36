#pragma once
// The broad phase of the overlap test: sorts the objects of one or two groups
// into nodes that halve the world rectangle again and again, tests every pair
// that shares a node with their swept rectangles, and hands each overlapping
// pair to the process callback (a filter) and then to the notify callback.
// Built, used and torn down within one test; nodes and list cells come from
// free lists. The working state of a test is class-wide: one test at a time.
#include <cstdint>
#include <memory>

#include "corvexa/math/CvxRect.h"
#include "corvexa/system/CvxLinkedList.h"
#include "runtime/Callback.h"

namespace corvexa {
class CvxBasic;
class CvxObject;
}

namespace corvexa::system {

class CvxQuadTree : public math::CvxRect {
  friend runtime::Access;

protected:
  CvxQuadTree() = default;

public:
  using Object = std::shared_ptr<CvxObject>;
  using NotifyCallback = runtime::Callback<void(const Object&, const Object&)>;
  using ProcessCallback = runtime::Callback<bool(const Object&, const Object&)>;  // false drops the pair

  bool exists = false;         // false while the node lies in the pool
  CvxQuadTree* next = nullptr;  // the next node in the pool

  // The working state of the running test.
  static inline int32_t divisions = 0;  // the root's _min is (width + height) / (2 * divisions)

  // Reached only through recycle when the pool is empty.
  void init(double x = 0, double y = 0, double width = 0, double height = 0, CvxQuadTree* parent = nullptr);

  static std::shared_ptr<CvxQuadTree> recycle(double x, double y, double width, double height,
                                              CvxQuadTree* parent = nullptr);
  void reset(double x, double y, double width, double height, CvxQuadTree* parent = nullptr);
  void load(const std::shared_ptr<CvxBasic>& first, const std::shared_ptr<CvxBasic>& second = nullptr,
            NotifyCallback notify = nullptr, ProcessCallback process = nullptr);
  void add(const std::shared_ptr<CvxBasic>& objectOrGroup, int32_t list);  // members depth first
  void addObject();  // places _object into this node or below
  void addToList();  // appends _object here and to every existing descendant
  bool execute();    // true when some pair was accepted
  bool overlapNode();  // _object against the cells from _iterator on
  void destroy() override;  // lists and children back to their pools, then this node

  static int32_t madeCount();  // nodes made since start-up

  // State below is read by tests and friends; not part of the interface.
  bool _canSubdivide = false;  // width or height greater than _min
  CvxLinkedList* _headA = nullptr;  // list A: the first group's objects
  CvxLinkedList* _tailA = nullptr;
  CvxLinkedList* _headB = nullptr;  // list B: the second group's objects
  CvxLinkedList* _tailB = nullptr;
  CvxQuadTree* _northWestTree = nullptr;  // children, made where objects go
  CvxQuadTree* _northEastTree = nullptr;
  CvxQuadTree* _southEastTree = nullptr;
  CvxQuadTree* _southWestTree = nullptr;
  double _leftEdge = 0, _rightEdge = 0, _topEdge = 0, _bottomEdge = 0;
  double _halfWidth = 0, _halfHeight = 0;
  double _midpointX = 0, _midpointY = 0;
  static inline int32_t _min = 0;       // nodes no larger than this on both sides have no children
  static inline Object _object;         // the object being placed or tested
  static inline double _objectLeftEdge = 0, _objectTopEdge = 0, _objectRightEdge = 0, _objectBottomEdge = 0;
  static inline int32_t _list = 0;  // the list add fills: 0 is A, anything else B
  static inline bool _useBothLists = false;  // A against B; otherwise A against itself
  static inline ProcessCallback _processingCallback;
  static inline NotifyCallback _notifyCallback;
  static inline CvxLinkedList* _iterator = nullptr;  // the cell overlapNode tests next
  static inline double _objectHullX = 0, _objectHullY = 0, _objectHullWidth = 0, _objectHullHeight = 0;
  static inline double _checkObjectHullX = 0, _checkObjectHullY = 0, _checkObjectHullWidth = 0,
                       _checkObjectHullHeight = 0;
  static inline int32_t _NUM_CACHED_QUAD_TREES = 0;      // nodes in the pool
  static inline CvxQuadTree* _cachedTreesHead = nullptr;  // top of the pool

private:
  static CvxQuadTree* recycleNode(double x, double y, double width, double height, CvxQuadTree* parent);
  CvxQuadTree* child(CvxQuadTree*& slot, double x, double y);
  void place(const std::shared_ptr<CvxBasic>& member);
};

} // namespace corvexa::system
