/*
 * Checks how a basic object takes its serial id, switches its four flags and chooses its cameras.
 * Traced turns setter calls into letters, so a test can read which setters ran and in what order.
 * The id counter and the default camera list are class-wide: ids are compared with the first
 * object's rather than with fixed numbers, the fixture puts the list back, and the test that moves
 * the counter restores it itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "corvexa/CvxBasic.h"
#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxBasic;
using corvexa::CvxCamera;
using corvexa::CvxCameraList;

// Records every flag change that goes through the virtual setters.
struct Traced : CvxBasic {
  // In call order, upper case for true and lower case for false; active is C because A is alive.
  std::string log;
  bool set_visible(bool v) override { log += v ? "V" : "v"; return CvxBasic::set_visible(v); }
  bool set_active(bool v) override { log += v ? "C" : "c"; return CvxBasic::set_active(v); }
  bool set_exists(bool v) override { log += v ? "E" : "e"; return CvxBasic::set_exists(v); }
  bool set_alive(bool v) override { log += v ? "A" : "a"; return CvxBasic::set_alive(v); }
};

// Restores the class-wide default camera list after each test.
class CvxBasicTest : public testing::Test {
protected:
  // The comma gives the call a value, so it can initialise a member and run before the test body.
  bool staticsMade = (corvexa::CvxG::initStatics(), true);  // a camera needs the front ends
  std::shared_ptr<CvxCameraList> saved = CvxCamera::_defaultCameras;
  ~CvxBasicTest() override { CvxCamera::_defaultCameras = saved; }
};

TEST_F(CvxBasicTest, EveryKindDrawsTheNextSerialIdFromOneCounter) {
  auto first = runtime::make<CvxBasic>();
  auto camera = runtime::make<CvxCamera>();
  auto traced = runtime::make<Traced>();
  EXPECT_EQ(camera->ID, first->ID + 1);
  EXPECT_EQ(traced->ID, first->ID + 2);
  EXPECT_EQ(CvxBasic::idEnumerator, first->ID + 3);
  EXPECT_EQ(first->corvexaType, corvexa::CvxType::NONE);
  EXPECT_EQ(camera->corvexaType, corvexa::CvxType::NONE);
  EXPECT_TRUE(first->get_active() && first->get_visible() && first->get_alive() && first->get_exists());
}

TEST_F(CvxBasicTest, TheCounterWrapsToTheSmallestValue) {
  // Hides the fixture's member of the same name, which still restores the camera list. A failed
  // EXPECT does not return, so the last line puts the counter back either way.
  int32_t saved = CvxBasic::idEnumerator;
  CvxBasic::idEnumerator = INT32_MAX;
  auto last = runtime::make<CvxBasic>();
  auto next = runtime::make<CvxBasic>();
  EXPECT_EQ(last->ID, INT32_MAX);
  EXPECT_EQ(next->ID, INT32_MIN);
  CvxBasic::idEnumerator = saved;
}

TEST_F(CvxBasicTest, KillReviveAndDestroyGoThroughTheVirtualSetters) {
  auto object = runtime::make<Traced>();
  // Active starts true, so it is switched off first: a revive that touched it would show.
  object->set_active(false);
  object->log.clear();
  object->kill();
  EXPECT_EQ(object->log, "ae");
  EXPECT_FALSE(object->get_alive());
  EXPECT_FALSE(object->get_exists());
  object->revive();
  EXPECT_EQ(object->log, "aeAE");
  EXPECT_FALSE(object->get_active());  // neither touches active or visible
  EXPECT_TRUE(object->get_visible());
  // A list of its own, so that the last check proves destroy dropped it.
  object->set_cameras(std::make_shared<CvxCameraList>());
  object->log.clear();
  object->destroy();
  // Unlike kill, destroy switches off exists alone; alive keeps the true that revive gave it.
  EXPECT_EQ(object->log, "e");
  EXPECT_TRUE(object->get_alive());
  EXPECT_TRUE(object->get_visible());
  EXPECT_FALSE(object->get_active());
  EXPECT_EQ(object->get_cameras(), CvxCamera::_defaultCameras);
}

TEST_F(CvxBasicTest, WithoutCamerasOfItsOwnAnObjectFollowsTheDefaultList) {
  auto object = runtime::make<CvxBasic>();
  CvxCamera::_defaultCameras = nullptr;
  EXPECT_EQ(object->get_cameras(), nullptr);
  auto defaults = std::make_shared<CvxCameraList>(CvxCameraList{runtime::make<CvxCamera>()});
  CvxCamera::_defaultCameras = defaults;
  EXPECT_EQ(object->get_cameras(), defaults);
  auto own = std::make_shared<CvxCameraList>();
  EXPECT_EQ(object->set_cameras(own), own);
  EXPECT_EQ(object->get_cameras(), own);
  auto swapped = std::make_shared<CvxCameraList>();
  CvxCamera::_defaultCameras = swapped;  // as a drawing group does
  EXPECT_EQ(object->get_cameras(), own);
  // Null gives up the object's own list. The getter then answers the default of this moment, not
  // the one in place when the object was made.
  object->set_cameras(nullptr);
  EXPECT_EQ(object->get_cameras(), swapped);
}

TEST_F(CvxBasicTest, UpdateAndDrawOfAPlainObjectChangeNothing) {
  auto object = runtime::make<Traced>();
  int32_t id = object->ID;
  object->update(0.5);
  object->draw();
  EXPECT_EQ(object->log, "");
  EXPECT_EQ(object->ID, id);
  EXPECT_TRUE(object->get_exists() && object->get_alive() && object->get_active() && object->get_visible());
}

} // namespace
