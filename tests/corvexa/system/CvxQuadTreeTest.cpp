/*
 * Tests the quad tree by comparing what it reports with independent calculations of swept boxes,
 * placement and pairs. The fixture's run method builds a tree, loads one or two groups, optionally
 * reads the node lists, executes the test and gives the tree back. The notify callback counts
 * reported pairs by ID, which the tests compare with pairs derived from the lists or from brute
 * force. Further tests cover callbacks that refuse, kill, throw or nest, and the reuse of pooled
 * nodes and cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxObject.h"
#include "corvexa/group/CvxTypedGroup.h"
#include "corvexa/math/CvxRect.h"
#include "corvexa/support/EngineStatics.h"
#include "corvexa/system/CvxQuadTree.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxBasic;
using corvexa::CvxG;
using corvexa::CvxObject;
using corvexa::group::CvxGroup;
using corvexa::system::CvxLinkedList;
using corvexa::system::CvxQuadTree;
using runtime::make;
using Object = std::shared_ptr<CvxObject>;
using Pair = std::pair<int32_t, int32_t>;  // IDs: the first object of the pair, then the second
using PairCount = std::map<Pair, int>;

// The swept rectangle, computed here on its own.
bool hullsOverlap(CvxObject& a, CvxObject& b) {
  // The hull spans the old and the new position: a box 10 wide that went from x 300 to 700 gives x
  // 300 and width 410. For an object that has not moved it is the box itself.
  auto hull = [](CvxObject& o, double& x, double& y, double& w, double& h) {
    x = std::min(o.get_x(), o.last->x);
    y = std::min(o.get_y(), o.last->y);
    w = std::abs(o.get_x() - o.last->x) + o.get_width();
    h = std::abs(o.get_y() - o.last->y) + o.get_height();
  };
  double ax, ay, aw, ah, bx, by, bw, bh;
  hull(a, ax, ay, aw, ah);
  hull(b, bx, by, bw, bh);
  // Strict comparisons: boxes that only share an edge do not overlap.
  return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

// The world of a 1920 x 1080 game: what lies wholly outside it is never placed.
bool inWorld(double x, double y, double w, double h) { return x + w > -10 && x < 1930 && y + h > -10 && y < 1090; }

// Builds the intersection of the two current boxes and asks whether that lies in the world. Two
// objects can each reach into the world and yet overlap only outside it, where no node covers the
// overlap. Last positions are ignored, so it suits still objects only.
bool overlapInWorld(CvxObject& a, CvxObject& b) {
  double left = std::max(a.get_x(), b.get_x()), top = std::max(a.get_y(), b.get_y());
  double right = std::min(a.get_x() + a.get_width(), b.get_x() + b.get_width());
  double bottom = std::min(a.get_y() + a.get_height(), b.get_y() + b.get_height());
  return inWorld(left, top, right - left, bottom - top);
}

// byId turns the IDs in a pair back into objects, so objects made through object() can be looked
// up after a run. reported keeps the order of each pair and counts repeats, and it grows over
// several runs unless a test clears it.
class CvxQuadTreeTest : public testing_support::EngineStatics {
protected:
  std::map<int32_t, Object> byId;
  PairCount reported;
  // A member rather than a constant, so a test can put its own callback in before calling run.
  CvxQuadTree::NotifyCallback notify = [this](const Object& a, const Object& b) { reported[{a->ID, b->ID}]++; };

  Object object(double x, double y, double w, double h) {
    Object o = make<CvxObject>(x, y, w, h);
    byId[o->ID] = o;
    return o;
  }
  // Moves the object, keeping where it was as the start of its last update.
  static void move(const Object& o, double x, double y) {
    // Has to come before the setters; afterwards the old position would be lost and the hull would
    // shrink to the new box.
    o->last->set(o->get_x(), o->get_y());
    o->set_x(x);
    o->set_y(y);
  }
  static std::shared_ptr<CvxGroup> group(std::vector<std::shared_ptr<CvxBasic>> members) {
    auto g = make<CvxGroup>();
    for (auto& m : members) g->add(m);
    return g;
  }

  static void listed(const CvxLinkedList* head, std::vector<int32_t>& ids) {
    // An empty list is a head cell without an object, so the head has to be checked before the
    // walk reads IDs.
    if (!head->object) return;
    for (const CvxLinkedList* cell = head; cell; cell = cell->next) ids.push_back(cell->object->ID);
  }
  // How often each pair shares a node, read from the lists the tree built.
  static void sharedNodes(const CvxQuadTree* node, bool bothLists, PairCount& counts) {
    std::vector<int32_t> a, b;
    listed(node->_headA, a);
    listed(node->_headB, b);
    // With two lists each object of A meets each of B, except itself. With one list an object
    // meets only those after it, so a pair appears once per node, in list order.
    if (bothLists) {
      for (int32_t first : a)
        for (int32_t second : b)
          if (first != second) counts[{first, second}]++;
    } else {
      for (size_t i = 0; i < a.size(); i++)
        for (size_t j = i + 1; j < a.size(); j++) counts[{a[i], a[j]}]++;
    }
    for (const CvxQuadTree* child : {node->_northWestTree, node->_northEastTree, node->_southEastTree,
                                     node->_southWestTree})
      if (child) sharedNodes(child, bothLists, counts);
  }
  // Gathers into a set, since an object that spans several nodes is listed in each of them.
  static void allListed(const CvxQuadTree* node, std::set<int32_t>& ids) {
    std::vector<int32_t> list;
    listed(node->_headA, list);
    listed(node->_headB, list);
    ids.insert(list.begin(), list.end());
    for (const CvxQuadTree* child : {node->_northWestTree, node->_northEastTree, node->_southEastTree,
                                     node->_southWestTree})
      if (child) allListed(child, ids);
  }

  // One test over the default world of a 1920 x 1080 game; `shared` gets what
  // the tree's lists say before the pairs are tested.
  bool run(const std::shared_ptr<CvxBasic>& first, const std::shared_ptr<CvxBasic>& second, PairCount* shared = nullptr,
           std::set<int32_t>* placed = nullptr, CvxQuadTree::ProcessCallback process = nullptr) {
    // Set before recycle, because the smallest node size is worked out from it when the root is
    // made.
    CvxQuadTree::divisions = 6;
    auto root = CvxQuadTree::recycle(-10, -10, 1940, 1100);
    root->load(first, second, notify, process);
    // The lists are read between load and execute: a callback could change objects during the
    // test, and destroy hands the nodes back to the pool.
    if (shared) sharedNodes(root.get(), second != nullptr, *shared);
    if (placed) allListed(root.get(), *placed);
    bool result = root->execute();
    root->destroy();
    return result;
  }
};

TEST_F(CvxQuadTreeTest, TheDefaultWorldSplitsThreeTimes) {
  CvxQuadTree::divisions = 6;
  auto root = CvxQuadTree::recycle(-10, -10, 1940, 1100);
  // (1940 + 1100) / (2 * 6) is 253.3, cut to 253.
  EXPECT_EQ(CvxQuadTree::_min, 253);
  Object small = object(100, 100, 10, 10);  // deep in the north-west
  root->load(small);
  const CvxQuadTree* node = root.get();
  std::vector<double> widths;
  while (node) {
    widths.push_back(node->width);
    // One side above the limit is enough to split. The third node is 485 x 275 and still splits;
    // the fourth is 242.5 x 137.5 and does not.
    EXPECT_EQ(node->_canSubdivide, node->width > 253 || node->height > 253);
    node = node->_northWestTree;
  }
  EXPECT_EQ(widths, (std::vector<double>{1940, 970, 485, 242.5}));
  root->destroy();
}

// The tree against a brute-force test of every pair: the same pairs, each
// once per node the two share.
TEST_F(CvxQuadTreeTest, RandomScenesReportExactlyTheBruteForcePairs) {
  // A fixed seed, so that a failing scene can be run again.
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int scene = 0; scene < 12; scene++) {
    byId.clear();
    reported.clear();
    // The two remainders combine freely over 12 scenes: 2 and 8 move with one group, 5 and 11 move
    // with two, and the others stand still.
    bool moving = scene % 3 == 2;
    bool twoGroups = scene % 2 == 1;
    std::vector<Object> all;
    auto randomObject = [&] {
      // About one object in twenty is very wide and one in twenty very tall, so some span many
      // nodes. Positions start at -60, outside the world's edge at -10, so some objects lie partly
      // or wholly outside.
      double w = unit(random) < 0.05 ? 300 + 900 * unit(random) : 2 + 120 * unit(random);
      double h = unit(random) < 0.05 ? 200 + 700 * unit(random) : 2 + 120 * unit(random);
      Object o = object(-60 + 2000 * unit(random), -60 + 1160 * unit(random), w, h);
      if (moving) move(o, o->get_x() + 200 * (unit(random) - 0.5), o->get_y() + 200 * (unit(random) - 0.5));
      if (unit(random) < 0.05) o->set_allowCollisions(0);
      all.push_back(o);
      return o;
    };
    auto randomGroup = [&](int count) {
      auto g = make<CvxGroup>();
      auto inner = make<CvxGroup>();
      for (int i = 0; i < count; i++) (unit(random) < 0.2 ? inner : g)->add(randomObject());
      g->add(inner);
      if (unit(random) < 0.3) {  // a member group that does not exist is left out with its members
        auto gone = group({randomObject(), randomObject()});
        gone->set_exists(false);
        g->add(gone);
      }
      return g;
    };
    auto first = randomGroup(twoGroups ? 60 : 300);
    auto second = twoGroups ? randomGroup(250) : nullptr;
    // The first group is filled first and has at least 60 objects, so the fourth one made belongs
    // to it. Hiding it after the group is built checks that existence is read when the tree loads.
    Object hidden = all[3];
    hidden->set_exists(false);

    PairCount shared;
    std::set<int32_t> placed;
    bool result = run(first, second, &shared, &placed);

    // Who may be in the lists: members that exist, collide, and whose groups exist.
    std::set<int32_t> expectedPlaced;
    std::function<void(const std::shared_ptr<CvxGroup>&, std::set<int32_t>&)> collect = [&](const auto& g, auto& ids) {
      for (int32_t i = 0; i < g->length; i++) {
        auto member = g->members->get(i);
        // Skipping a group that does not exist also skips its members, even though they exist
        // themselves.
        if (!member || !member->get_exists()) continue;
        if (auto inner = std::dynamic_pointer_cast<CvxGroup>(member)) {
          collect(inner, ids);
        } else if (auto o = std::dynamic_pointer_cast<CvxObject>(member);
                   o->get_allowCollisions() != 0 && inWorld(o->get_x(), o->get_y(), o->get_width(), o->get_height())) {
          ids.insert(o->ID);
        }
      }
    };
    std::set<int32_t> inFirst, inSecond;
    collect(first, inFirst);
    if (second) collect(second, inSecond);
    // With one group inSecond stays empty and the expected set is the first group alone.
    expectedPlaced = inFirst;
    expectedPlaced.insert(inSecond.begin(), inSecond.end());
    EXPECT_EQ(placed, expectedPlaced) << "scene " << scene;

    PairCount expected;
    // Sharing a node makes a pair a candidate, and overlapping hulls make it a hit. Each hit is
    // expected once per shared node, so a pair sharing 3 nodes counts 3.
    for (const auto& [pair, count] : shared)
      if (hullsOverlap(*byId[pair.first], *byId[pair.second])) expected[pair] = count;
    EXPECT_EQ(reported, expected) << "scene " << scene;
    EXPECT_EQ(result, !expected.empty());

    // Still objects that overlap always share a node: the pairs are the brute-force ones.
    if (!moving) {
      // Moving scenes are left out: nodes are chosen by the current box, so two hulls may cross
      // without their objects sharing a node.
      std::set<std::pair<int32_t, int32_t>> brute, found;
      const std::set<int32_t>& as = inFirst;
      const std::set<int32_t>& bs = second ? inSecond : inFirst;
      for (int32_t a : as)
        for (int32_t b : bs)
          if (a != b && (second || a < b) && hullsOverlap(*byId[a], *byId[b]) && overlapInWorld(*byId[a], *byId[b]))
            brute.insert({a, b});
      // Counts are dropped here. For one group the IDs are sorted, because the tree reports pairs
      // in list order, which need not follow the IDs.
      for (const auto& [pair, count] : reported)
        found.insert(second ? pair : std::make_pair(std::min(pair.first, pair.second), std::max(pair.first, pair.second)));
      EXPECT_EQ(found, brute) << "scene " << scene;
      // Keeps the comparison from passing on a scene with hardly any overlaps.
      EXPECT_GT(brute.size(), 20u);
    }
  }
}

TEST_F(CvxQuadTreeTest, TouchingBoxesAreNotReportedAFastObjectPassingThroughIs) {
  // The wall covers x 500 to 520, where touching begins. The bullet's hull covers x 300 to 710 and
  // y 150 to 160, so it crosses the wall but stays below touching, which ends at y 120. At its new
  // place the bullet shares the leaf from (475, 127.5) to (717.5, 265) with the wall, which is
  // what makes them a candidate pair.
  Object wall = object(500, 100, 20, 200);
  Object touching = object(520, 100, 20, 20);
  Object bullet = object(300, 150, 10, 10);
  move(bullet, 700, 150);  // passed through the wall in one step
  EXPECT_TRUE(run(group({wall, touching, bullet}), nullptr));
  PairCount seen;
  for (const auto& [pair, count] : reported) seen[pair] = count > 0;
  EXPECT_EQ(seen.count({wall->ID, touching->ID}), 0u);
  EXPECT_EQ(seen.count({wall->ID, bullet->ID}), 1u);
  EXPECT_EQ(seen.count({touching->ID, bullet->ID}), 0u);  // the swept box passes below it
}

TEST_F(CvxQuadTreeTest, AProcessCallbackAnsweringFalseSuppressesTheNotify) {
  // All in one leaf of the default world, which ends at (232.5, 127.5).
  Object a = object(20, 20, 30, 30);
  Object b = object(30, 30, 30, 30);
  Object c = object(45, 45, 30, 30);
  int asked = 0;
  bool result = run(group({a, b, c}), nullptr, nullptr, nullptr, [&](const Object& first, const Object& second) {
    asked++;
    return first == a && second == c;
  });
  EXPECT_TRUE(result);
  // All three pairs overlap, so the callback is asked about each, but only a with c is let through
  // to notify.
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(reported, (PairCount{{{a->ID, c->ID}, 1}}));
  reported.clear();
  // With every pair refused the test as a whole answers false, although a and b overlap.
  EXPECT_FALSE(run(group({a, b}), nullptr, nullptr, nullptr, [](const Object&, const Object&) { return false; }));
  EXPECT_TRUE(reported.empty());
}

TEST_F(CvxQuadTreeTest, ObjectsThatDoNotCollideAreNeverPlaced) {
  Object a = object(100, 100, 50, 50);
  Object off = object(110, 110, 50, 50);
  off->set_allowCollisions(0);
  std::set<int32_t> placed;
  // The boxes overlap, so false here comes from the collision flags and not from the positions.
  EXPECT_FALSE(run(group({a, off}), nullptr, nullptr, &placed));
  EXPECT_EQ(placed, (std::set<int32_t>{a->ID}));
}

TEST_F(CvxQuadTreeTest, ACallbackThatKillsAnObjectTakesItOutOfLaterPairs) {
  Object a = object(20, 20, 30, 30);
  Object b = object(30, 30, 30, 30);
  Object c = object(40, 40, 30, 30);
  notify = [&](const Object& first, const Object& second) {
    reported[{first->ID, second->ID}]++;
    // Killed in the middle of a's walk. b and c overlap as well, from 40 to 60, so their missing
    // pair shows that b was skipped.
    if (second == b) b->kill();
  };
  run(group({a, b, c}), nullptr);
  // a's walk goes on to c; b is skipped as the first of a later walk.
  EXPECT_EQ(reported, (PairCount{{{a->ID, b->ID}, 1}, {{a->ID, c->ID}, 1}}));
}

TEST_F(CvxQuadTreeTest, ABoxCoveringANodeIsTestedThereAndInEveryChild) {
  // The limit here is (1000 + 1000) / 12, cut to 166, so sizes go 1000, 500, 250, 125 and the last
  // is a leaf. small fits the north-west node each time, which gives the root and three more
  // nodes.
  CvxQuadTree::divisions = 6;
  auto root = CvxQuadTree::recycle(0, 0, 1000, 1000);
  Object small = object(100, 100, 10, 10);   // makes the north-west child and its own
  Object cover = object(-5, -5, 1010, 1010);  // covers the root, edges included
  Object other = object(-1, -1, 1002, 1002);
  // small is first in the group, so its nodes already exist when the two covering boxes are
  // placed.
  root->load(group({small, cover, other}), nullptr, notify);
  PairCount shared;
  sharedNodes(root.get(), false, shared);
  EXPECT_TRUE(root->execute());
  root->destroy();
  EXPECT_EQ(shared[Pair(cover->ID, other->ID)], 4);  // the root and the three nodes small's descent made
  EXPECT_EQ(reported[Pair(cover->ID, other->ID)], 4);
  EXPECT_EQ(reported[Pair(small->ID, cover->ID)], 1);  // in the leaf only, small listed first
  // Indexing the map adds a missing pair with count 0, so this checks that the reversed order was
  // not reported.
  EXPECT_EQ(reported[Pair(cover->ID, small->ID)], 0);
}

TEST_F(CvxQuadTreeTest, ARepeatedTestTakesEveryNodeAndCellFromThePools) {
  std::vector<std::shared_ptr<CvxBasic>> members;
  for (int i = 0; i < 200; i++) members.push_back(object((i * 37) % 1900, (i * 53) % 1060, 40, 40));
  auto scene = group(members);
  // The first run fills the pools; the second uses the same scene and therefore needs the same
  // number of nodes and cells.
  run(scene, nullptr);
  int32_t nodes = CvxQuadTree::madeCount();
  int32_t cells = CvxLinkedList::madeCount();
  int32_t pooledNodes = CvxQuadTree::_NUM_CACHED_QUAD_TREES;
  int32_t pooledCells = CvxLinkedList::_NUM_CACHED_CVX_LIST;
  // More than one pooled node shows that the children were given back along with the root.
  EXPECT_GT(pooledNodes, 1);
  run(scene, nullptr);
  EXPECT_EQ(CvxQuadTree::madeCount(), nodes);
  EXPECT_EQ(CvxLinkedList::madeCount(), cells);
  // Equal pool sizes after the second run mean that whatever was taken was also returned.
  EXPECT_EQ(CvxQuadTree::_NUM_CACHED_QUAD_TREES, pooledNodes);
  EXPECT_EQ(CvxLinkedList::_NUM_CACHED_CVX_LIST, pooledCells);
  EXPECT_EQ(CvxQuadTree::_object, nullptr);
}

TEST_F(CvxQuadTreeTest, TheOverlapTestDropsASecondArgumentThatIsTheFirst) {
  CvxG::worldBounds->x = -10;
  CvxG::worldBounds->y = -10;
  CvxG::worldBounds->width = 1940;
  CvxG::worldBounds->height = 1100;
  Object a = object(20, 20, 30, 30);
  Object b = object(30, 30, 30, 30);
  auto scene = group({a, b});
  int notified = 0;
  auto count = [&](const Object&, const Object&) { notified++; };
  EXPECT_TRUE(CvxG::overlap(scene, scene, count));
  // One call, not two: tested as two separate lists, the group would report a with b and then b
  // with a.
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(CvxG::overlap(a, b, count));
  EXPECT_FALSE(CvxG::overlap(a, a, count));  // an object alone
  EXPECT_EQ(notified, 2);
  // Taken while no test is running, so the count after the exception has to match it exactly.
  int32_t pooled = CvxQuadTree::_NUM_CACHED_QUAD_TREES;
  EXPECT_THROW(CvxG::overlap(scene, nullptr, [](const Object&, const Object&) { throw runtime::Exception(1); }),
               runtime::Exception);
  EXPECT_EQ(CvxQuadTree::_NUM_CACHED_QUAD_TREES, pooled);  // the tree went back all the same
}

TEST_F(CvxQuadTreeTest, AnOverlapTestInsideAnotherOnesCallbackIsRefusedAndTheOuterTestGoesOn) {
  CvxG::worldBounds->x = -10;
  CvxG::worldBounds->y = -10;
  CvxG::worldBounds->width = 1940;
  CvxG::worldBounds->height = 1100;
  Object a = object(20, 20, 30, 30);
  Object b = object(30, 30, 30, 30);
  // c and d form a second overlapping pair far from a and b, so the outer test still has work to
  // do after the first refusal.
  Object c = object(900, 500, 10, 10);
  Object d = object(905, 505, 10, 10);
  auto scene = group({a, b, c, d});
  std::vector<std::string> refusals;
  int notified = 0;
  auto nested = [&](const Object& first, const Object& second) {
    notified++;
    try {
      // The exception is caught inside the callback, so it does not reach the outer test and end
      // it.
      CvxG::overlap(first, second);
    } catch (const runtime::Exception& error) {
      refusals.push_back(error.value().toString());
    }
    // Checked after the refused call: the arguments are references, so clearing the objects they
    // refer to would show here.
    EXPECT_TRUE(first && second);  // the outer test's pair is intact
  };
  int32_t pooled = CvxQuadTree::_NUM_CACHED_QUAD_TREES;
  EXPECT_TRUE(CvxG::overlap(scene, nullptr, nested));
  EXPECT_EQ(notified, 2);
  // Stops the test unless both pairs were refused, so that refusals[0] exists.
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_EQ(refusals[0], "CvxG.overlap: an overlap test cannot start inside the callback of another; test after it ends");
  EXPECT_EQ(CvxQuadTree::_NUM_CACHED_QUAD_TREES, pooled);
  EXPECT_TRUE(CvxG::overlap(a, b));  // and once it is over, tests run again
}

} // namespace
