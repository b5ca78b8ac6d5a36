/*
 * Drives a path over a 10 by 10 object and checks where the object goes, what the path writes to
 * its velocity and angle, and which node comes next. The movement tests call only the object's
 * update: the path steers, then the object's own motion moves it by velocity times time. Node
 * order is tested apart, by stepping a path that has no object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corvexa/CvxObject.h"
#include "corvexa/math/CvxPoint.h"
#include "corvexa/support/EngineStatics.h"
#include "corvexa/util/CvxPath.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxObject;
using corvexa::math::CvxPoint;
using corvexa::util::CvxPath;
using runtime::make;

class CvxPathTest : public testing_support::EngineStatics {
protected:
  std::shared_ptr<CvxObject> object = make<CvxObject>(0, 0, 10, 10);
  int completions = 0;

  // The path is destroyed while the base class part of the fixture still stands, since it returns
  // its points to a pool. Clearing the field then parts object and path, which refer to each
  // other.
  ~CvxPathTest() override {
    if (object->path) object->path->destroy();
    object->path = nullptr;
  }

  static CvxPath::Nodes nodes(std::vector<std::pair<double, double>> points) {
    auto list = std::make_shared<runtime::Array<CvxPoint::Ptr>>();
    for (auto [x, y] : points) list->push(CvxPoint::get(x, y));
    return list;
  }
  // A running path over the object, as a caller would set one up.
  std::shared_ptr<CvxPath> follow(CvxPath::Nodes list, int32_t mode, double speed = 100) {
    auto path = make<CvxPath>(list);
    path->_mode = mode;
    path->speed = speed;
    path->active = true;
    path->_firstUpdate = true;
    path->object = object;
    path->onComplete = [this](const std::shared_ptr<CvxPath>&) { completions++; };
    object->path = path;
    return path;
  }
  std::string where() const {
    return "(" + std::to_string(int(object->get_x())) + "," + std::to_string(int(object->get_y())) + " v" +
           std::to_string(int(object->velocity->x)) + "," + std::to_string(int(object->velocity->y)) + ")";
  }
};

// One update covers 100 * 0.5 = 50 pixels. The centre (5,5) starts on node 0, so the path goes
// straight on to node 1 and x becomes 50. The second update finds 50 left, not less than a step,
// and moves on to 100. The third finds 0, snaps and turns down. The fifth meets the last node,
// which zeroes the velocity and releases immovable.
TEST_F(CvxPathTest, AForwardPathStopsAtItsLastNodeAndGivesTheObjectBack) {
  auto path = follow(nodes({{5, 5}, {105, 5}, {105, 105}}), CvxPath::FORWARD);
  std::string trace;
  for (int i = 0; i < 6; i++) {
    object->update(0.5);
    trace += where() + (object->get_immovable() ? "i" : "") + " ";
  }
  // Centred on the nodes: each node is met when less than a step away, snapped, and left.
  EXPECT_EQ(trace, "(50,0 v100,0)i (100,0 v100,0)i (100,50 v0,100)i (100,100 v0,100)i (100,100 v0,0) (100,100 v0,0) ");
  EXPECT_EQ(path->nodeIndex, 2);
  EXPECT_TRUE(path->finished);
  EXPECT_FALSE(path->active);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(path->angle, 180);
}

TEST_F(CvxPathTest, TheNodeOrderOfEveryMode) {
  struct Case {
    const char* name;
    int32_t mode;
    int32_t startIndex;
    int32_t inc;
    std::vector<int32_t> visits;
    int completions;
    bool finished;
  };
  // onComplete comes with the step past an end, not with the arrival: forward reaches 2 on its
  // second step, and the third and fourth steps each call it, so 2 completions. Back and forth
  // turns at 2, at 0 and at 2 again, so 3.
  const std::vector<Case> cases = {
      {"forward", CvxPath::FORWARD, 0, 1, {1, 2, 2, 2}, 2, true},
      {"backward", CvxPath::BACKWARD, 2, -1, {1, 0, 0, 0}, 2, true},
      {"loop forward", CvxPath::LOOP_FORWARD, 0, 1, {1, 2, 0, 1, 2, 0}, 2, false},
      {"loop backward", CvxPath::LOOP_BACKWARD, 2, -1, {1, 0, 2, 1, 0, 2}, 2, false},
      {"back and forth", CvxPath::BACK_AND_FORTH, 0, 1, {1, 2, 1, 0, 1, 2, 1}, 3, false},
      {"backward wins over loops", CvxPath::BACKWARD | CvxPath::LOOP_FORWARD, 0, 1, {1, 2, 3}, 0, false},
  };
  for (const Case& c : cases) {
    auto path = make<CvxPath>(nodes({{0, 0}, {10, 0}, {20, 0}}));
    path->_mode = c.mode;
    path->nodeIndex = c.startIndex;
    path->_inc = c.inc;
    int calls = 0;
    path->onComplete = [&](const std::shared_ptr<CvxPath>&) { calls++; };
    std::vector<int32_t> visits;
    for (size_t i = 0; i < c.visits.size(); i++) {
      path->advancePath(false);
      visits.push_back(path->nodeIndex);
    }
    EXPECT_EQ(visits, c.visits) << c.name;
    EXPECT_EQ(calls, c.completions) << c.name;
    EXPECT_EQ(path->finished, c.finished) << c.name;
    path->destroy();
  }
}

TEST_F(CvxPathTest, HorizontalOnlyLeavesYAloneAndMeasuresAlongX) {
  object->set_y(40);
  auto path = follow(nodes({{5, 500}, {105, -300}}), CvxPath::FORWARD | CvxPath::HORIZONTAL_ONLY);
  object->velocity->set_y(7);
  object->update(0.5);  // |dx| = 0 < 50: snap x only, then steer x
  EXPECT_EQ(object->get_x(), 50);
  EXPECT_EQ(object->velocity->x, 100);
  EXPECT_EQ(object->velocity->y, 7);
  // A y velocity of 7 for half a second adds 3.5 to 40; the nodes' y values play no part.
  EXPECT_EQ(object->get_y(), 43.5);  // only the object's own motion moved it
  EXPECT_EQ(path->nodeIndex, 1);
}

TEST_F(CvxPathTest, ADiagonalLegPointsTheVelocityAtTheNodeAndTurnsTheObject) {
  auto path = follow(nodes({{5, 5}, {105, 105}}), CvxPath::FORWARD);
  path->_autoRotate = true;
  object->angularVelocity = 30;
  // The leg runs 100 right and 100 down, so the speed splits into 100 / sqrt(2) = 70.71 per axis,
  // and the heading of 135 lies halfway between right and straight down, which is 180.
  object->update(0.01);
  EXPECT_NEAR(path->angle, 135, 1e-9);
  EXPECT_NEAR(object->velocity->x, 70.71, 0.1);
  EXPECT_NEAR(object->velocity->y, 70.71, 0.1);
  EXPECT_EQ(object->angularVelocity, 0);
  EXPECT_NEAR(object->get_angle(), 135, 1e-9);
}

// A step of length 0 is not longer than the distance to a node, so even node 0, where the object
// starts, does not count as met and nodeIndex stays 0.
TEST_F(CvxPathTest, WithSpeedZeroThePathNeverWritesTheVelocity) {
  auto path = follow(nodes({{5, 5}, {105, 5}}), CvxPath::FORWARD, 0);
  object->velocity->set(3, 4);
  for (int i = 0; i < 3; i++) object->update(0.5);
  EXPECT_EQ(object->velocity->x, 3);
  EXPECT_EQ(object->velocity->y, 4);
  EXPECT_EQ(path->nodeIndex, 0);
}

TEST_F(CvxPathTest, AnEmptyPathDoesNothing) {
  auto path = follow(nodes({}), CvxPath::FORWARD);
  object->update(0.5);
  EXPECT_EQ(object->get_x(), 0);
  EXPECT_TRUE(object->get_immovable());  // taken over all the same
  EXPECT_EQ(path->cancel(), path);
  EXPECT_FALSE(object->get_immovable());
}

TEST_F(CvxPathTest, DestroyHandsTheNodesBackToThePool) {
  auto list = nodes({{1, 1}, {2, 2}});
  // Holds one pooled point so that its state can be read after the path has let go of it.
  auto first = (*list)[0];
  auto path = make<CvxPath>(list);
  EXPECT_NE(path->_nodes, list);  // a list of its own, holding the same points
  EXPECT_EQ(path->_nodes->get(0), first);
  path->destroy();
  EXPECT_TRUE(first->_inPool);
  EXPECT_EQ(path->_nodes, nullptr);
}

} // namespace
