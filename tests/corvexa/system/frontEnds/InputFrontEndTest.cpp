/*
 * Checks that the input front end keeps one manager per simple class name, in the order added, and
 * drives them in that order. Adding answers with the manager in use, replacing keeps the position,
 * and resets run globally or on state switches. Recording managers write their calls to a shared
 * trace, which the tests compare as text.
 */
#include <gtest/gtest.h>

#include "corvexa/CvxBasic.h"
#include "corvexa/support/RecordingInputManager.h"
#include "corvexa/support/Trace.h"
#include "corvexa/system/frontEnds/InputFrontEnd.h"
#include "runtime/Make.h"

namespace {

using corvexa::system::frontEnds::InputFrontEnd;
using corvexa::test::RecordingInputManager;
using corvexa::test::Trace;
using runtime::make;

// Empty subclasses are enough, because managers are told apart by class name and not by content.
struct Keys : RecordingInputManager {};
struct Pointer : RecordingInputManager {};
namespace other {
struct Keys : RecordingInputManager {};  // another package, the same simple name
}

struct InputFrontEndTest : testing::Test {
  std::shared_ptr<Trace> trace = std::make_shared<Trace>();
  std::shared_ptr<InputFrontEnd> inputs = make<InputFrontEnd>();
};

TEST_F(InputFrontEndTest, StartsEmptyAndResettingOnStateSwitches) {
  EXPECT_TRUE(inputs->list.empty());
  EXPECT_TRUE(inputs->resetOnStateSwitch);
}

TEST_F(InputFrontEndTest, AddingASecondManagerOfAListedClassAnswersTheListedOne) {
  auto keys = make<Keys>(trace, "keys");
  auto pointer = make<Pointer>(trace, "pointer");
  EXPECT_EQ(inputs->add(keys), keys);
  EXPECT_EQ(inputs->add(pointer), pointer);
  auto secondKeys = make<Keys>(trace, "keys2");
  EXPECT_EQ(inputs->add(secondKeys), keys);  // not added: the caller learns which one is in use
  EXPECT_EQ(inputs->add(keys), keys);
  ASSERT_EQ(inputs->list.length(), 2);
  EXPECT_EQ(inputs->list[0], keys);
  EXPECT_EQ(inputs->list[1], pointer);
  inputs->reset();
  EXPECT_EQ(trace->text(), "keys.reset, pointer.reset");  // the refused one is never driven
}

TEST_F(InputFrontEndTest, AManagerWithTheSameSimpleNameFromAnotherPackageIsNotAdded) {
  auto keys = make<Keys>(trace, "keys");
  inputs->add(keys);
  // The simple name is taken, so the new manager is refused. The answer has the argument's type,
  // which the listed manager cannot be cast to, hence null.
  EXPECT_EQ(inputs->add(make<other::Keys>(trace, "otherKeys")), nullptr);  // the listed one is no other::Keys
  ASSERT_EQ(inputs->list.length(), 1);
  EXPECT_EQ(inputs->list[0], keys);
}

TEST_F(InputFrontEndTest, ReplacePutsTheNewManagerInTheOldOnesPlace) {
  auto keys = make<Keys>(trace, "keys");
  auto pointer = make<Pointer>(trace, "pointer");
  inputs->add(pointer);
  inputs->add(keys);
  auto newPointer = make<Pointer>(trace, "newPointer");
  // Position matters because resets walk the list from front to back.
  EXPECT_EQ(inputs->replace(pointer, newPointer), newPointer);
  ASSERT_EQ(inputs->list.length(), 2);
  EXPECT_EQ(inputs->list[0], newPointer);
  EXPECT_EQ(inputs->list[1], keys);
  EXPECT_TRUE(trace->empty());  // the old one is neither destroyed nor told anything

  // The old manager is not found, so the new one is not appended either.
  EXPECT_EQ(inputs->replace(pointer, make<Pointer>(trace, "unused")), nullptr);  // not listed any more
  EXPECT_EQ(inputs->list[0], newPointer);
}

TEST_F(InputFrontEndTest, StateSwitchesResetOnlyWhileAsked) {
  inputs->add(make<Keys>(trace, "keys"));
  inputs->add(make<Pointer>(trace, "pointer"));
  inputs->onStateSwitch();
  // Taking the text also empties the trace, so the next check sees just what happens after it.
  EXPECT_EQ(trace->take(), "keys.reset, pointer.reset");
  inputs->resetOnStateSwitch = false;
  inputs->onStateSwitch();
  EXPECT_TRUE(trace->empty());
  inputs->reset();  // the global reset still reaches every manager
  EXPECT_EQ(trace->take(), "keys.reset, pointer.reset");
}

} // namespace
