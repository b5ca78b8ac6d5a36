/*
 * Finds overlapping pairs by filing objects into a tree of rectangles and comparing only those
 * listed in the same node. A test has a fixed order: recycle a root, load it (add, place and
 * addObject file the objects), execute it (overlapNode compares and calls back), then destroy it
 * so that nodes and cells can be reused. The methods hand each other the current object, its
 * edges, the list choice and the callbacks through statics, so loading a second tree in between
 * would overwrite them.
 */
#include "corvexa/system/CvxQuadTree.h"

#include <cmath>
#include <vector>

#include "corvexa/CvxObject.h"
#include "corvexa/group/CvxTypedGroupBase.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::system {

namespace {

// Owns every node ever made; the pool and the trees only point into it.
std::vector<std::shared_ptr<CvxQuadTree>>& allNodes() {
  static std::vector<std::shared_ptr<CvxQuadTree>> nodes;
  return nodes;
}

// An empty list is one cell without an object, so the first append fills that cell and only later
// ones fetch another. The tail comes by reference because it moves on to the new cell.
void append(CvxLinkedList*& tail, const CvxQuadTree::Object& object) {
  if (tail->object) {
    CvxLinkedList* cell = CvxLinkedList::recycle();
    tail->next = cell;
    tail = cell;
  }
  tail->object = object;
}

void copyList(const CvxLinkedList* head, CvxLinkedList*& tail) {
  if (!head->object) return;
  for (const CvxLinkedList* cell = head; cell; cell = cell->next) append(tail, cell->object);
}

struct Hull {
  double x, y, width, height;
};

// The rectangle an object swept since the start of its last update.
Hull sweptHull(CvxObject& object) {
  // Now at x 10, before at x 4 and 16 wide gives x 4 and width 6 + 16 = 22, covering 4 to 26.
  // Without a last position the hull is the present rectangle.
  double x = object.get_x();
  double y = object.get_y();
  double lastX = object.last ? object.last->x : x;
  double lastY = object.last ? object.last->y : y;
  return {x < lastX ? x : lastX, y < lastY ? y : lastY, std::fabs(x - lastX) + object.get_width(),
          std::fabs(y - lastY) + object.get_height()};
}

void release(CvxLinkedList*& cell) {
  if (cell) cell->destroy();
  cell = nullptr;
}

void release(CvxQuadTree*& node) {
  if (node) node->destroy();
  node = nullptr;
}

} // namespace

void CvxQuadTree::init(double x, double y, double width, double height, CvxQuadTree* parent) {
  CvxRect::init(0, 0, 0, 0);
  this->x = x;
  this->y = y;
  this->width = width;
  this->height = height;
  reset(x, y, width, height, parent);
}

std::shared_ptr<CvxQuadTree> CvxQuadTree::recycle(double x, double y, double width, double height,
                                                  CvxQuadTree* parent) {
  return recycleNode(x, y, width, height, parent)->sharedAs<CvxQuadTree>();
}

CvxQuadTree* CvxQuadTree::recycleNode(double x, double y, double width, double height, CvxQuadTree* parent) {
  if (CvxQuadTree* node = _cachedTreesHead) {
    _cachedTreesHead = node->next;
    _NUM_CACHED_QUAD_TREES--;
    node->reset(x, y, width, height, parent);
    return node;
  }
  allNodes().push_back(runtime::make<CvxQuadTree>(x, y, width, height, parent));
  return allNodes().back().get();
}

void CvxQuadTree::reset(double x, double y, double width, double height, CvxQuadTree* parent) {
  this->x = x;
  this->y = y;
  this->width = width;
  this->height = height;
  exists = true;
  _headA = _tailA = CvxLinkedList::recycle();
  _headB = _tailB = CvxLinkedList::recycle();
  // What a parent has listed covers the parent completely, so it belongs to a new child too. With
  // addToList, which serves children that already exist, this keeps the lists complete in whatever
  // order objects arrive.
  if (parent) {
    copyList(parent->_headA, _tailA);
    copyList(parent->_headB, _tailB);
  } else {
    // Only a root sets _min, and its descendants share it, so divisions must be set beforehand and
    // not be zero. A 600 by 600 root with 6 divisions gets 1200 / 12 = 100: nodes of 300 and 150
    // still split, those of 75 do not.
    double sides = static_cast<double>(runtime::wrapMul(2, divisions));
    _min = runtime::toInt(std::floor((width + height) / sides));
  }
  _canSubdivide = width > _min || height > _min;
  _northWestTree = _northEastTree = _southEastTree = _southWestTree = nullptr;
  _leftEdge = x;
  _rightEdge = x + width;
  _halfWidth = width * 0.5;
  _midpointX = _leftEdge + _halfWidth;
  _topEdge = y;
  _bottomEdge = y + height;
  _halfHeight = height * 0.5;
  _midpointY = _topEdge + _halfHeight;
}

void CvxQuadTree::load(const std::shared_ptr<CvxBasic>& first, const std::shared_ptr<CvxBasic>& second,
                       NotifyCallback notify, ProcessCallback process) {
  add(first, 0);
  if (second) {
    add(second, 1);
    _useBothLists = true;
  } else {
    _useBothLists = false;
  }
  _notifyCallback = std::move(notify);
  _processingCallback = std::move(process);
}

void CvxQuadTree::add(const std::shared_ptr<CvxBasic>& objectOrGroup, int32_t list) {
  _list = list;
  std::shared_ptr<group::CvxTypedGroupBase> members = group::CvxTypedGroupBase::resolveGroup(objectOrGroup);
  if (!members) {
    place(objectOrGroup);
    return;
  }
  for (int32_t i = 0; i < members->length; i++) {
    std::shared_ptr<CvxBasic> member = members->memberAt(i);
    if (!member || !member->get_exists()) continue;
    if (group::CvxTypedGroupBase::resolveGroup(member)) {
      add(member, list);
    } else {
      place(member);
    }
  }
}

// Anything that is neither a group nor an object is left out.
void CvxQuadTree::place(const std::shared_ptr<CvxBasic>& member) {
  auto* object = dynamic_cast<CvxObject*>(member.get());
  if (!object) return;
  // Shares ownership with member while pointing at its CvxObject part, so the object stays alive
  // as long as _object or a copy of it does.
  _object = Object(member, object);
  if (!object->get_exists() || object->get_allowCollisions() == 0) return;
  _objectLeftEdge = object->get_x();
  _objectTopEdge = object->get_y();
  _objectRightEdge = object->get_x() + object->get_width();
  _objectBottomEdge = object->get_y() + object->get_height();
  addObject();
}

CvxQuadTree* CvxQuadTree::child(CvxQuadTree*& slot, double x, double y) {
  if (!slot) slot = recycleNode(x, y, _halfWidth, _halfHeight, this);
  return slot;
}

void CvxQuadTree::addObject() {
  const double l = _objectLeftEdge, t = _objectTopEdge, r = _objectRightEdge, b = _objectBottomEdge;
  CvxQuadTree* node = this;
  while (true) {
    CvxQuadTree& n = *node;
    // The descent ends at a leaf, or where the object covers the whole node and splitting could
    // not separate it from anything inside.
    if (!n._canSubdivide || (n._leftEdge >= l && n._rightEdge <= r && n._topEdge >= t && n._bottomEdge <= b)) {
      n.addToList();
      return;
    }
    // Only an object strictly inside one quarter follows the loop down. In a node from 0 to 100
    // both ways, with midpoints at 50, an object from 10 to 20 both ways goes north-west.
    if (l > n._leftEdge && r < n._midpointX && t > n._topEdge && b < n._midpointY) {
      node = n.child(n._northWestTree, n._leftEdge, n._topEdge);
    } else if (l > n._leftEdge && r < n._midpointX && t > n._midpointY && b < n._bottomEdge) {
      node = n.child(n._southWestTree, n._leftEdge, n._midpointY);
    } else if (l > n._midpointX && r < n._rightEdge && t > n._topEdge && b < n._midpointY) {
      node = n.child(n._northEastTree, n._midpointX, n._topEdge);
    } else if (l > n._midpointX && r < n._rightEdge && t > n._midpointY && b < n._bottomEdge) {
      node = n.child(n._southEastTree, n._midpointX, n._midpointY);
    } else {
      break;
    }
  }
  // Straddles a midline or touches an edge: every child it reaches into.
  CvxQuadTree& n = *node;
  // In that same node, an object from 40 to 60 across and 10 to 20 down is filed in both northern
  // children. One wholly outside the node passes none of the four tests and is not listed.
  if (r > n._leftEdge && l < n._midpointX && b > n._topEdge && t < n._midpointY)
    n.child(n._northWestTree, n._leftEdge, n._topEdge)->addObject();
  if (r > n._midpointX && l < n._rightEdge && b > n._topEdge && t < n._midpointY)
    n.child(n._northEastTree, n._midpointX, n._topEdge)->addObject();
  if (r > n._midpointX && l < n._rightEdge && b > n._midpointY && t < n._bottomEdge)
    n.child(n._southEastTree, n._midpointX, n._midpointY)->addObject();
  if (r > n._leftEdge && l < n._midpointX && b > n._midpointY && t < n._bottomEdge)
    n.child(n._southWestTree, n._leftEdge, n._midpointY)->addObject();
}

void CvxQuadTree::addToList() {
  append(_list == 0 ? _tailA : _tailB, _object);
  if (!_canSubdivide) return;
  for (CvxQuadTree* node : {_northWestTree, _northEastTree, _southEastTree, _southWestTree})
    if (node) node->addToList();
}

bool CvxQuadTree::execute() {
  bool result = false;
  if (_headA->object) {
    for (CvxLinkedList* cell = _headA; cell; cell = cell->next) {
      _object = cell->object;
      // With one list the partners start after the current cell, so cells A, B, C give AB, AC and
      // BC, each once in this node. With two, every object of A meets the whole of B.
      _iterator = _useBothLists ? _headB : cell->next;
      if (_object && _object->get_exists() && _object->get_allowCollisions() > 0 && _iterator &&
          _iterator->object && overlapNode())
        result = true;
    }
  }
  // Objects listed here are listed in the children too, so one pair can be accepted, and its
  // callbacks run, in more than one node.
  for (CvxQuadTree* node : {_northWestTree, _northEastTree, _southEastTree, _southWestTree})
    if (node && node->execute()) result = true;
  return result;
}

bool CvxQuadTree::overlapNode() {
  // Taken once for the pass: if a callback moves _object, the remaining cells are still compared
  // with this hull, while each partner's is computed afresh.
  Hull hull = sweptHull(*_object);
  _objectHullX = hull.x;
  _objectHullY = hull.y;
  _objectHullWidth = hull.width;
  _objectHullHeight = hull.height;
  bool result = false;
  for (; _iterator; _iterator = _iterator->next) {
    const Object& check = _iterator->object;
    // One object can be in both lists, or twice in one, and must not meet itself. Existence is
    // asked again because an earlier callback may have changed it.
    if (!check || check == _object || !check->get_exists() || check->get_allowCollisions() <= 0) continue;
    Hull other = sweptHull(*check);
    _checkObjectHullX = other.x;
    _checkObjectHullY = other.y;
    _checkObjectHullWidth = other.width;
    _checkObjectHullHeight = other.height;
    // Strict, so hulls that merely touch do not overlap: x 0 with width 10 against x 10 fails on
    // 10 > 10.
    if (_objectHullX + _objectHullWidth > _checkObjectHullX && _checkObjectHullX + _checkObjectHullWidth > _objectHullX &&
        _objectHullY + _objectHullHeight > _checkObjectHullY &&
        _checkObjectHullY + _checkObjectHullHeight > _objectHullY) {
      if (_processingCallback && !_processingCallback(_object, check)) continue;
      result = true;
      if (_notifyCallback) _notifyCallback(_object, check);
    }
  }
  return result;
}

// To be called once per recycle: a second call straight after would link the node to itself in the
// pool. Children enter the pool before their parent. The shared object and callbacks are dropped
// too, so destroying even one child ends the running test.
void CvxQuadTree::destroy() {
  release(_headA);
  release(_headB);
  release(_tailA);
  release(_tailB);
  release(_northWestTree);
  release(_northEastTree);
  release(_southWestTree);
  release(_southEastTree);
  _object = nullptr;
  _processingCallback = nullptr;
  _notifyCallback = nullptr;
  exists = false;
  next = _cachedTreesHead;
  _NUM_CACHED_QUAD_TREES++;
  _cachedTreesHead = this;
  CvxRect::destroy();
}

int32_t CvxQuadTree::madeCount() { return static_cast<int32_t>(allNodes().size()); }

} // namespace corvexa::system
