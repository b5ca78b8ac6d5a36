/*
 * Checks helpers that release what a field holds and hand back its next value, usually null, so
 * one assignment both releases and clears it. The effect is seen through a second reference the
 * test keeps: a log of destroy calls, a pool count, a bitmap's size or a child count. Another test
 * covers the colour transform helpers, where a null transform throws instead of being skipped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "corvexa/math/CvxCallbackPoint.h"
#include "corvexa/math/CvxPoint.h"
#include "corvexa/util/CvxColorTransformUtil.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "lumo/display/Sprite.h"
#include "runtime/Make.h"

namespace {

using corvexa::math::CvxCallbackPoint;
using corvexa::math::CvxPoint;
using corvexa::util::CvxColorTransformUtil;
using corvexa::util::CvxDestroyUtil;
using corvexa::util::ICvxDestroyable;

// Logs its name when destroyed, so the log shows which elements were destroyed and in what order.
// The log is a plain pointer and must outlive the recorder.
struct Recorder : runtime::Object, ICvxDestroyable {
  std::string* log = nullptr;
  std::string name;
  std::shared_ptr<runtime::Array<std::shared_ptr<Recorder>>> appendTo;  // destroy() appends a late element here
  void init(std::string* log, std::string name) {
    this->log = log;
    this->name = std::move(name);
  }
  void destroy() override {
    *log += name;
    // The list is copied out and the field cleared before the push, so a second destroy would
    // append nothing and the array and its element no longer hold each other.
    if (auto list = appendTo) {
      appendTo = nullptr;
      list->push(runtime::make<Recorder>(log, name + "+"));
    }
  }
};

TEST(CvxDestroyUtil, DestroyAndPutReturnNullAndSkipNull) {
  std::string log;
  auto object = runtime::make<Recorder>(&log, "a");
  std::shared_ptr<Recorder> field = object;
  field = CvxDestroyUtil::destroy(field);
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(log, "a");
  field = CvxDestroyUtil::destroy(field);
  EXPECT_EQ(log, "a");
  std::shared_ptr<CvxPoint> point;
  EXPECT_EQ(CvxDestroyUtil::put(point), nullptr);
}

// Expected order aba+: a is destroyed and appends a+ as the fourth element, the null is skipped, b
// follows, and a+ is still reached because the walk goes by the current length.
TEST(CvxDestroyUtil, DestroyArraySkipsNullsVisitsAppendedElementsAndEmptiesTheSameArray) {
  std::string log;
  auto array = std::make_shared<runtime::Array<std::shared_ptr<Recorder>>>();
  array->push(runtime::make<Recorder>(&log, "a"));
  array->push(nullptr);
  array->push(runtime::make<Recorder>(&log, "b"));
  (*array)[0]->appendTo = array;
  // Keeps the array alive after the call, to show that this very array was emptied and not just
  // dropped.
  auto owner = array;
  array = CvxDestroyUtil::destroyArray(array);
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(log, "aba+");
  EXPECT_EQ(owner->length(), 0);
  std::shared_ptr<runtime::Array<std::shared_ptr<Recorder>>> none;
  EXPECT_EQ(CvxDestroyUtil::destroyArray(none), nullptr);
}

TEST(CvxDestroyUtil, PutArrayPutsARepeatedWeakPointBackOnceAndDispatchesToOverrides) {
  auto weak = CvxPoint::getWeak(1, 1);
  auto callbackPoint = runtime::make<CvxCallbackPoint>(CvxCallbackPoint::Listener());
  auto array = std::make_shared<runtime::Array<std::shared_ptr<CvxPoint>>>();
  array->push(weak);
  // The first put marks the weak point as pooled, so the repeat must add nothing: the count rises
  // by one, not two.
  array->push(weak);
  array->push(callbackPoint);
  // The pool is shared, so the test compares with the count just before the call and not with a
  // fixed number.
  int32_t count = CvxPoint::_pool()->_count;
  auto owner = array;
  array = CvxDestroyUtil::putArray(array);
  EXPECT_EQ(CvxPoint::_pool()->_count, count + 1);
  EXPECT_TRUE(weak->_inPool);
  EXPECT_FALSE(callbackPoint->_inPool);  // its own put does nothing
  EXPECT_EQ(owner->length(), 0);
}

TEST(CvxColorTransformUtil, TestsLookOnlyAtTheChannelsTheyName) {
  auto transform = runtime::make<lumo::geom::ColorTransform>();
  EXPECT_FALSE(CvxColorTransformUtil::hasRGBMultipliers(transform));
  transform->alphaMultiplier = 0.5;
  EXPECT_FALSE(CvxColorTransformUtil::hasRGBMultipliers(transform));
  transform->alphaOffset = 1;
  EXPECT_TRUE(CvxColorTransformUtil::hasRGBAOffsets(transform));
  EXPECT_FALSE(CvxColorTransformUtil::hasRGBOffsets(transform));
  transform->alphaOffset = 0;
  EXPECT_FALSE(CvxColorTransformUtil::hasRGBAOffsets(transform));
  // NaN is unequal to 0, so it counts as an offset.
  transform->blueOffset = NAN;
  EXPECT_TRUE(CvxColorTransformUtil::hasRGBOffsets(transform));
  EXPECT_EQ(CvxColorTransformUtil::setMultipliers(transform, 0.1, 0.2, 0.3, 0.4), transform);
  EXPECT_EQ(transform->redMultiplier, 0.1);
  EXPECT_EQ(transform->greenMultiplier, 0.2);
  EXPECT_EQ(transform->blueMultiplier, 0.3);
  EXPECT_EQ(transform->alphaMultiplier, 0.4);
  EXPECT_TRUE(CvxColorTransformUtil::hasRGBMultipliers(transform));
  transform->redMultiplier = 1;
  transform->greenMultiplier = 1;
  EXPECT_TRUE(CvxColorTransformUtil::hasRGBMultipliers(transform));  // blue still differs
  EXPECT_THROW(CvxColorTransformUtil::hasRGBOffsets(nullptr), runtime::Exception);
}

} // namespace

namespace {

using lumo::display::BitmapData;
using lumo::display::DisplayObjectContainer;
using lumo::display::Sprite;

TEST(CvxDestroyUtil, DisposeIfNotEqualKeepsABitmapOfTheAskedSize) {
  auto bitmap = runtime::make<BitmapData>(64, 32);
  auto kept = CvxDestroyUtil::disposeIfNotEqual(bitmap, 64, 32);
  EXPECT_EQ(kept, bitmap);
  EXPECT_EQ(bitmap->get_width(), 64);
  // One pixel of height is enough to differ: the old bitmap is disposed and null comes back.
  EXPECT_EQ(CvxDestroyUtil::disposeIfNotEqual(bitmap, 64, 33), nullptr);
  EXPECT_EQ(bitmap->get_width(), 0);  // disposed
  EXPECT_EQ(CvxDestroyUtil::disposeIfNotEqual(nullptr, 0, 0), nullptr);
  auto other = runtime::make<BitmapData>(2, 2);
  std::shared_ptr<BitmapData> field = other;
  field = CvxDestroyUtil::dispose(field);
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(other->get_height(), 0);
  EXPECT_EQ(CvxDestroyUtil::dispose(nullptr), nullptr);
}

TEST(CvxDestroyUtil, RemoveChildLeavesAParentThatDoesNotHoldTheChildAlone) {
  auto parent = runtime::make<Sprite>();
  auto other = runtime::make<Sprite>();
  auto child = runtime::make<Sprite>();
  other->addChild(child);
  // The child sits in other, so asking parent to remove it must neither throw nor take it out of
  // other.
  EXPECT_EQ(CvxDestroyUtil::removeChild(parent, child), nullptr);
  EXPECT_EQ(other->get_numChildren(), 1);
  EXPECT_EQ(CvxDestroyUtil::removeChild(other, child), nullptr);
  EXPECT_EQ(other->get_numChildren(), 0);
  EXPECT_EQ(CvxDestroyUtil::removeChild(nullptr, child), nullptr);
  EXPECT_EQ(CvxDestroyUtil::removeChild(other, nullptr), nullptr);
}

} // namespace
