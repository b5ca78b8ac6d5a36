/*
 * Runs the small helpers on hand-made inputs and compares what they return or change with expected
 * values. The array helpers work in place, so their tests check both the returned pointer, which
 * must be the one passed in, and the contents left behind. The name tests cover paths that are
 * rewritten and names found through the class registry, which has to be filled first.
 */
#include <gtest/gtest.h>

#include "corvexa/CvxBasic.h"
#include "corvexa/util/CvxArrayUtil.h"
#include "corvexa/util/helpers/CvxRange.h"
#include "corvexa/util/CvxStringUtil.h"
#include "corvexa/util/LabelValuePair.h"
#include "runtime/Make.h"

namespace {

using corvexa::util::CvxArrayUtil;
using corvexa::util::CvxStringUtil;

TEST(CvxArrayUtil, ClearArrayEmptiesTheSameArrayAndWithRecursiveTheInnerOnesToo) {
  std::shared_ptr<runtime::Array<int>> none;
  EXPECT_EQ(CvxArrayUtil::clearArray(none), nullptr);
  auto empty = std::make_shared<runtime::Array<int>>();
  EXPECT_EQ(CvxArrayUtil::clearArray(empty), empty);

  auto inner = runtime::Dyn::array();
  inner.asArray()->push(1);
  inner.asArray()->push(2);
  // The plain 3 beside the inner array makes the recursive clear pass over an element that is no
  // array. The test keeps its own hold on inner, which shows below that inner itself was emptied
  // and not merely dropped.
  auto outer = std::make_shared<runtime::Array<runtime::Dyn>>(runtime::Array<runtime::Dyn>{inner, runtime::Dyn(3)});
  EXPECT_EQ(CvxArrayUtil::clearArray(outer, true), outer);
  EXPECT_TRUE(outer->empty());
  EXPECT_EQ(inner.asArray()->length(), 0);

  using Inner = runtime::Array<int>;
  auto typedInner = std::make_shared<Inner>(Inner{1, 2});
  auto typedOuter = std::make_shared<runtime::Array<std::shared_ptr<Inner>>>();
  typedOuter->push(typedInner);
  CvxArrayUtil::clearArray(typedOuter);
  EXPECT_EQ(typedInner->length(), 2);  // not recursive: inner arrays stay
  // The clear above took typedInner out, so it goes back in, or the recursive clear would find
  // nothing to empty.
  typedOuter->push(typedInner);
  CvxArrayUtil::clearArray(typedOuter, true);
  EXPECT_TRUE(typedInner->empty());
}

TEST(CvxArrayUtil, SetLengthOnlyShortens) {
  struct Case {
    int32_t length;
    std::vector<int> left;
  };
  // Of five elements, 2 keeps the first two and 0 keeps none, while 5, 7 and -1 change nothing: a
  // negative length is ignored, not taken as 0.
  for (const Case& c : {Case{2, {1, 2}}, Case{7, {1, 2, 3, 4, 5}}, Case{-1, {1, 2, 3, 4, 5}}, Case{0, {}},
                        Case{5, {1, 2, 3, 4, 5}}}) {
    SCOPED_TRACE(c.length);
    auto array = std::make_shared<runtime::Array<int>>(runtime::Array<int>{1, 2, 3, 4, 5});
    EXPECT_EQ(CvxArrayUtil::setLength(array, c.length), array);
    EXPECT_EQ(array->vector(), c.left);
  }
}

TEST(CvxStringUtil, FormatPackageTurnsCppPathsIntoDottedOnes) {
  struct Case {
    const char* path;
    bool simple;
    const char* result;
  };
  for (const Case& c : {Case{"corvexa.input.keyboard.CvxKeyboard", true, "CvxKeyboard"},
                        Case{"corvexa.input.keyboard.CvxKeyboard", false, "corvexa.input.keyboard.CvxKeyboard"},
                        Case{"corvexa::group::CvxGroup", false, "corvexa.group.CvxGroup"},
                        Case{"corvexa::group::CvxGroup", true, "CvxGroup"}, Case{"Plain", true, "Plain"},
                        Case{"", true, ""}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CvxStringUtil::formatPackage(std::string(c.path), c.simple), std::string(c.result));
  }
  // No value stays no value, unlike the empty path above, which gives an empty string.
  EXPECT_EQ(CvxStringUtil::formatPackage(std::nullopt), std::nullopt);
}

struct Registered : runtime::Object {};
struct NotRegistered : runtime::Object {};
struct OtherNotRegistered : runtime::Object {};

TEST(CvxStringUtil, GetClassNameGivesTheSameTextForAnObjectAndItsClass) {
  // Must come before the lookups: the registration ties the type to this dotted name, whose last
  // part is the simple one.
  auto value = runtime::ClassRegistry::add<Registered>("test.names.Registered");
  auto object = runtime::make<Registered>();
  EXPECT_EQ(CvxStringUtil::getClassName(object, true), "Registered");
  EXPECT_EQ(CvxStringUtil::getClassName(value, true), "Registered");
  EXPECT_EQ(CvxStringUtil::getClassName(object), "test.names.Registered");
  EXPECT_EQ(CvxStringUtil::getClassName(value), "test.names.Registered");
  // Unregistered classes still tell each other apart by their C++ names.
  EXPECT_EQ(CvxStringUtil::getClassName(*runtime::make<corvexa::CvxBasic>()), "corvexa.CvxBasic");
  EXPECT_NE(CvxStringUtil::getClassName(*runtime::make<NotRegistered>(), true),
            CvxStringUtil::getClassName(*runtime::make<OtherNotRegistered>(), true));
}

TEST(CvxRangeAndLabelValuePair, DefaultsAndRelease) {
  auto range = runtime::make<corvexa::util::helpers::CvxRange<double>>(1.5);
  EXPECT_EQ(range->start, 1.5);
  EXPECT_EQ(range->end, 1.5);
  auto span = runtime::make<corvexa::util::helpers::CvxRange<int>>(1, 4);
  EXPECT_EQ(span->end, 4);
  auto pair = runtime::make<corvexa::util::LabelValuePair>();
  EXPECT_EQ(pair->label, std::nullopt);
  EXPECT_TRUE(pair->value.isNull());
  pair->label = "volume";
  pair->value = runtime::Dyn(0.5);
  // destroy() resets the fields, but pair still owns the object, so they can be read afterwards.
  pair->destroy();
  EXPECT_EQ(pair->label, std::nullopt);
  EXPECT_TRUE(pair->value.isNull());
}

} // namespace
