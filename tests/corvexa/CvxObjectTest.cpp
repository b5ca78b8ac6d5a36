/*
 * Checks how an object moves, is taken down and answers questions about its place on screen. A
 * test builds it with make, sets fields and calls update with a step of 1/60. The expected numbers
 * rest on one rule: half of a velocity change is applied before the move and half after it.
 * Subclasses that log or count setter calls show which virtual setters run and in what order. A
 * second fixture adds a 100 × 50 camera for the screen tests.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxObject.h"
#include "runtime/Dyn.h"
#include "runtime/Make.h"
#include "corvexa/support/EngineStatics.h"

namespace {

using corvexa::CvxCamera;
using corvexa::CvxG;
using corvexa::CvxObject;
using corvexa::math::CvxPoint;
using corvexa::math::CvxRect;
using runtime::make;

constexpr double kStep = 1.0 / 60;

// Records the order in which construction reaches the virtual operations.
struct TracedObject : CvxObject {
  std::string log;
  double set_x(double v) override { log += "x"; return CvxObject::set_x(v); }
  double set_y(double v) override { log += "y"; return CvxObject::set_y(v); }
  double set_width(double v) override { log += "w"; return CvxObject::set_width(v); }
  double set_height(double v) override { log += "h"; return CvxObject::set_height(v); }
  double set_angle(double v) override { log += "a"; return CvxObject::set_angle(v); }
  void initVars() override {
    log += "i";
    CvxObject::initVars();
  }
};

using CvxObjectTest = testing_support::EngineStatics;

// The overrides are reached while the object is being made. A C++ base constructor would not
// dispatch to them, so position, size and initVars have to be set in a step that runs after it.
// The angle setter is not part of that step.
TEST_F(CvxObjectTest, ANewObjectStartsWhereItWasMade) {
  auto object = make<TracedObject>(10, 20, 3, 4);
  EXPECT_EQ(object->log, "xywhi");
  EXPECT_EQ(object->last->x, 10);
  EXPECT_EQ(object->last->y, 20);
  EXPECT_EQ(object->scrollFactor->x, 1);
  EXPECT_EQ(object->scrollFactor->y, 1);
  EXPECT_EQ(object->maxVelocity->x, 10000);
  EXPECT_EQ(object->maxVelocity->y, 10000);
  EXPECT_EQ(object->maxAngular, 10000);
  EXPECT_EQ(object->get_allowCollisions(), CvxObject::ANY);
  EXPECT_EQ(CvxObject::ANY, 0x1111);
  EXPECT_TRUE(object->get_moves());
  EXPECT_FALSE(object->get_immovable());
  EXPECT_EQ(object->corvexaType, corvexa::CvxType::OBJECT);
  EXPECT_EQ(object->get_width(), 3);
  EXPECT_EQ(object->get_height(), 4);
  EXPECT_FALSE(object->pixelPerfectRender.has_value());
}

TEST_F(CvxObjectTest, ThePixelPerfectDefaultIsReadOncePerObject) {
  CvxObject::defaultPixelPerfectPosition = true;
  auto early = make<CvxObject>();
  CvxObject::defaultPixelPerfectPosition = false;
  auto late = make<CvxObject>();
  EXPECT_TRUE(early->pixelPerfectPosition);
  EXPECT_FALSE(late->pixelPerfectPosition);
}

// At acceleration 600 a step of 1/60 changes the velocity by 10. The object moves with the mean of
// old and new, (0 + 10) / 2 = 5; using the new velocity alone would move it twice as far.
TEST_F(CvxObjectTest, AccelerationFromRestMovesByTheMeanVelocity) {
  auto object = make<CvxObject>();
  object->acceleration->x = 600;
  object->update(kStep);
  EXPECT_DOUBLE_EQ(object->get_x(), 5.0 / 60);  // 1/12 pixel
  EXPECT_EQ(object->velocity->x, 10);
  EXPECT_EQ(object->get_y(), 0);
}

// Drag takes 100/60 = 1.667 off the velocity, so 30 becomes 28.333. The mean, 29.167, times 1/60
// gives the 0.4861111 below.
TEST_F(CvxObjectTest, DragSlowsWhileThereIsNoAcceleration) {
  auto object = make<CvxObject>();
  object->velocity->x = 30;
  object->drag->x = 100;
  object->update(kStep);
  EXPECT_DOUBLE_EQ(object->velocity->x, 30 - 100.0 / 60);
  EXPECT_NEAR(object->get_x(), 0.4861111, 1e-7);

  object->acceleration->x = -120;  // with acceleration the drag of the axis is ignored
  double before = object->velocity->x;
  object->update(kStep);
  EXPECT_DOUBLE_EQ(object->velocity->x, before - 2);
}

// The drag step of 2 exceeds the velocity of 1, so the result stops at 0 instead of becoming -1.
// The move still uses the mean of 1 and 0.
TEST_F(CvxObjectTest, DragStopsWithoutReversing) {
  auto object = make<CvxObject>();
  object->velocity->y = 1;
  object->drag->y = 120;  // drag × elapsed = 2
  object->update(kStep);
  EXPECT_EQ(object->velocity->y, 0);
  EXPECT_DOUBLE_EQ(object->get_y(), 0.5 * kStep);
}

// The cap works on the magnitude and keeps the sign: -7.5 - 1.5 = -9 becomes -8. A maximum of 0
// means unlimited, so 6e6 / 60 = 1e5 passes, well above the 10000 a new object starts with.
TEST_F(CvxObjectTest, MaximumVelocityCapsEachAxis) {
  auto object = make<CvxObject>();
  object->maxVelocity->x = 8;
  object->velocity->x = -7.5;
  object->acceleration->x = -90;  // would reach -9
  object->update(kStep);
  EXPECT_EQ(object->velocity->x, -8);

  object->maxVelocity->y = 0;  // no cap
  object->acceleration->y = 6e6;
  object->update(kStep);
  EXPECT_DOUBLE_EQ(object->velocity->y, 1e5);
}

// The turn speed gains 600/60 = 10, is capped at 5, and the move uses the mean (0 + 5) / 2 = 2.5.
// The x and y setters run even though the velocity is zero.
TEST_F(CvxObjectTest, TheAngleTurnsWithTheSameRule) {
  auto object = make<TracedObject>();
  object->angularAcceleration = 600;
  object->maxAngular = 5;
  object->log.clear();
  object->update(kStep);
  EXPECT_EQ(object->log, "axy");  // angle first, then x, then y, all through the setters
  EXPECT_EQ(object->angularVelocity, 5);
  EXPECT_DOUBLE_EQ(object->get_angle(), 2.5 * kStep);
}

// The update has to assign through the virtual set_x of the point the object holds, or an override
// would be bypassed. The change of 60/60 = 1 arrives as 0.5 before the move and as 1 after it.
TEST_F(CvxObjectTest, VelocityWritesGoThroughThePointSetter) {
  struct CountingPoint : CvxPoint {
    int writes = 0;
    double set_x(double v) override {
      writes++;
      return CvxPoint::set_x(v);
    }
  };
  auto object = make<CvxObject>();
  auto counting = make<CountingPoint>();
  counting->writes = 0;
  object->velocity = counting;
  object->acceleration->x = 60;
  object->update(kStep);
  EXPECT_EQ(counting->writes, 2);  // half the change before the move, half after
  EXPECT_DOUBLE_EQ(counting->x, 1);
}

// A plain velocity point is stepped in place, a point with setters of its own through them:
// both roads leave the same bits, signed zeros and NaN included, step after step.
TEST_F(CvxObjectTest, PlainAndListeningVelocitiesStepAlike) {
  // Overrides nothing; only its dynamic type differs from CvxPoint, and that is what separates the
  // two roads.
  struct ListeningPoint : CvxPoint {};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double velocity, acceleration, drag, max;
  };
  // The y axis gets the negated velocity and acceleration, so a row tests both signs. In the
  // capped rows, 5 + 10 = 15 is cut to 8 in the first step; a maximum of 0 lets infinity through.
  const Case cases[] = {{90, 0, 0, 10000}, {-0.0, 0, 0, 10000}, {0, 0, 30, 10000}, {-40, 0, 30, 10000},
                        {5, 600, 0, 8},    {-5, -600, 0, 8},    {nan, 0, 0, 10000}, {inf, 0, 0, 0},
                        {7, 0, -30, 0},    {1e-300, 0, 0, 10000}};
  // Bit patterns are compared because == calls 0.0 and -0.0 equal and never finds NaN equal to
  // itself.
  auto bits = [](double value) { return std::bit_cast<uint64_t>(value); };
  for (const Case& c : cases) {
    auto plain = make<CvxObject>();
    auto listening = make<CvxObject>();
    listening->velocity = make<ListeningPoint>();
    for (const auto& object : {plain, listening}) {
      object->velocity->set(c.velocity, -c.velocity);
      object->acceleration->set(c.acceleration, -c.acceleration);
      object->drag->set(c.drag, c.drag);
      object->maxVelocity->set(c.max, c.max);
    }
    for (int step = 0; step < 3; step++) {
      plain->update(kStep);
      listening->update(kStep);
      SCOPED_TRACE(testing::Message() << "velocity " << c.velocity << ", step " << step);
      EXPECT_EQ(bits(plain->velocity->x), bits(listening->velocity->x));
      EXPECT_EQ(bits(plain->velocity->y), bits(listening->velocity->y));
      EXPECT_EQ(bits(plain->get_x()), bits(listening->get_x()));
      EXPECT_EQ(bits(plain->get_y()), bits(listening->get_y()));
    }
  }
  auto object = make<CvxObject>();  // a change between steps is read by the next one
  object->velocity->x = 60;
  object->update(kStep);
  object->velocity->x = -60;
  object->update(kStep);
  EXPECT_DOUBLE_EQ(object->get_x(), 0);
}

// With moves off the velocity is kept but not applied. The update still copies the position into
// last and shifts touching into wasTouching before clearing it, so both stay current for an object
// placed by hand.
TEST_F(CvxObjectTest, WithoutMovesOnlyTheBookkeepingRuns) {
  auto object = make<CvxObject>(4, 5);
  object->set_moves(false);
  object->velocity->set(100, 100);
  object->set_x(40);
  object->touching = 0x0100;
  object->update(kStep);
  EXPECT_EQ(object->get_x(), 40);
  EXPECT_EQ(object->velocity->x, 100);
  EXPECT_EQ(object->last->x, 40);  // refreshed
  EXPECT_EQ(object->last->y, 5);
  EXPECT_EQ(object->wasTouching, 0x0100);
  EXPECT_EQ(object->touching, CvxObject::NONE);
}

TEST_F(CvxObjectTest, DestroyHandsEveryPointBack) {
  auto object = make<CvxObject>();
  // This second reference keeps the point reachable after destroy has set the field to null, so
  // its pool flag can still be read.
  auto velocity = object->velocity;
  auto scratch = object->getHitbox();  // the object's own rectangle is not this one
  object->destroy();
  EXPECT_FALSE(object->get_exists());
  EXPECT_EQ(object->velocity, nullptr);
  EXPECT_EQ(object->acceleration, nullptr);
  EXPECT_EQ(object->drag, nullptr);
  EXPECT_EQ(object->maxVelocity, nullptr);
  EXPECT_EQ(object->scrollFactor, nullptr);
  EXPECT_EQ(object->last, nullptr);
  EXPECT_TRUE(velocity->_inPool);
  EXPECT_FALSE(scratch->_inPool);
  EXPECT_ANY_THROW(object->update(kStep));  // used after destroy: a loud null access
  scratch->put();
}

TEST_F(CvxObjectTest, ThePositionQueriesWriteIntoWhatTheyAreGiven) {
  auto object = make<CvxObject>(10, 20, 30, 40);
  auto point = CvxPoint::get(-1, -1);
  EXPECT_EQ(object->getPosition(point), point);
  EXPECT_EQ(point->x, 10);
  EXPECT_EQ(object->getMidpoint(point), point);
  EXPECT_EQ(point->x, 25);
  EXPECT_EQ(point->y, 40);
  auto rect = CvxRect::get(1, 1, 1, 1);
  EXPECT_EQ(object->getHitbox(rect), rect);
  EXPECT_EQ(rect->width, 30);
  EXPECT_EQ(rect->height, 40);
  auto fresh = object->getMidpoint();
  EXPECT_NE(fresh, point);
  EXPECT_EQ(fresh->y, 40);
  point->put();
  rect->put();
  fresh->put();
}

class CvxObjectOnCameraTest : public testing_support::EngineStatics {
protected:
  std::shared_ptr<CvxCamera> camera = make<CvxCamera>(0, 0, 100, 50);
};

// The position is floored first, then scroll times scroll factor is taken off, so the result can
// keep a fraction: 10 - 0.5 = 9.5 and 3 + 1 = 4. Flooring last would give 10 for x.
TEST_F(CvxObjectOnCameraTest, ScreenPositionRoundsBeforeTheScrollIsTakenOff) {
  auto object = make<CvxObject>(10.7, 3.2);
  object->pixelPerfectPosition = true;
  camera->scroll->set(0.5, -1);
  auto point = object->getScreenPosition(nullptr, camera);
  EXPECT_DOUBLE_EQ(point->x, 9.5);
  EXPECT_DOUBLE_EQ(point->y, 4);

  object->pixelPerfectPosition = false;
  object->scrollFactor->set(0, 0);  // fixed on screen
  object->getScreenPosition(point, camera);
  EXPECT_DOUBLE_EQ(point->x, 10.7);
  EXPECT_DOUBLE_EQ(point->y, 3.2);

  object->scrollFactor->set(0.5, 2);
  object->set_x(-10.5);
  object->pixelPerfectPosition = true;
  object->getScreenPosition(point, camera);
  EXPECT_DOUBLE_EQ(point->x, -11 - 0.25);  // floor, not truncation
  EXPECT_DOUBLE_EQ(point->y, 3 + 2);
  point->put();
}

TEST_F(CvxObjectOnCameraTest, TheDefaultCameraIsCvxGCamera) {
  CvxG::camera = camera;
  camera->scroll->set(4, 0);
  auto object = make<CvxObject>(10, 0);
  auto point = object->getScreenPosition();
  EXPECT_EQ(point->x, 6);
  point->put();
}

// Edges that merely touch do not count. With a 10 × 10 box, x = -10 puts the right edge at 0,
// which is off, while -9 reaches one pixel in. The far sides, 100 and 50, are just as strict.
TEST_F(CvxObjectOnCameraTest, OnScreenNeedsToReachStrictlyIntoTheView) {
  struct Edge {
    const char* what;
    double x, y;
    bool onScreen;
  };
  const Edge edges[] = {
      {"inside", 10, 10, true},
      {"right edge on the view's left edge", -10, 10, false},
      {"one pixel over the left edge", -9, 10, true},
      {"left edge on the view's right edge", 100, 10, false},
      {"just inside the right edge", 99.5, 10, true},
      {"bottom edge on the top edge", 10, -10, false},
      {"top edge on the bottom edge", 10, 50, false},
      {"just inside the bottom edge", 10, 49.9, true},
  };
  auto object = make<CvxObject>(0, 0, 10, 10);
  for (const auto& edge : edges) {
    object->set_x(edge.x);
    object->set_y(edge.y);
    EXPECT_EQ(object->isOnScreen(camera), edge.onScreen) << edge.what;
  }
}

TEST_F(CvxObjectOnCameraTest, OnScreenFollowsTheZoomedView) {
  camera->set_zoom(2);  // the view is the middle half: 25..75 × 12.5..37.5
  // The right edge lies at 15 + 10 = 25, exactly on the left edge of the zoomed view, so it only
  // touches.
  auto object = make<CvxObject>(15, 20, 10, 10);
  EXPECT_FALSE(object->isOnScreen(camera));
  object->set_x(15.5);
  EXPECT_TRUE(object->isOnScreen(camera));
  object->set_x(75);
  EXPECT_FALSE(object->isOnScreen(camera));
}

// While the object's own optional is empty, the camera's flag at the time of the call decides.
// Once it holds a value, even false, the camera no longer matters.
TEST_F(CvxObjectOnCameraTest, PixelPerfectRenderFollowsTheCameraUntilSet) {
  auto object = make<CvxObject>();
  camera->pixelPerfectRender = true;
  EXPECT_TRUE(object->isPixelPerfectRender(camera));
  camera->pixelPerfectRender = false;
  EXPECT_FALSE(object->isPixelPerfectRender(camera));
  object->pixelPerfectRender = false;
  camera->pixelPerfectRender = true;
  EXPECT_FALSE(object->isPixelPerfectRender(camera));
}

// Writing by name has to end in the virtual setters, or overrides would be skipped. An unknown
// name is reported by a false return.
TEST_F(CvxObjectTest, FieldsByNameGoThroughTheSetters) {
  auto object = make<TracedObject>();
  object->log.clear();
  EXPECT_TRUE(object->setField("x", runtime::Dyn(12.5)));
  EXPECT_TRUE(object->setField("angle", runtime::Dyn(90)));
  EXPECT_EQ(object->log, "xa");
  runtime::Dyn value;
  EXPECT_TRUE(object->getField("x", value));
  EXPECT_EQ(value.asNumber(), 12.5);
  EXPECT_FALSE(object->setField("nonsense", runtime::Dyn(1)));
}

} // namespace
