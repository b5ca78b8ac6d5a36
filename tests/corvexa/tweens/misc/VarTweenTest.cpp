/*
 * Checks tweens that move named fields of an object or a record towards target values. The manager
 * makes a tween from a target, a container of field names with their goals, and a duration; its
 * updates then read the start values and write the fields. Faded records the writes to alpha, so
 * the tests can compare the whole sequence and not just the final value. Dotted names lead through
 * a child object, and errors come either on creation or at the first advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/tweens/CvxTweenManager.h"
#include "corvexa/tweens/misc/VarTween.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"

namespace {

using corvexa::tweens::CvxTween;
using corvexa::tweens::CvxTweenManager;
using corvexa::tweens::TweenOptions;
using corvexa::tweens::misc::VarTween;
using runtime::Dyn;

// An object reached by name: "alpha" goes through its setter, which records
// every write and clamps; "child" leads to another one.
struct Faded : runtime::Object {
  double alpha = 1;
  double level = NAN;
  std::vector<double> alphaWrites;
  std::shared_ptr<Faded> child;

  double set_alpha(double value) {
    // Recorded before clamping, so a write of 1.5 would show up as 1.5 although 1 is stored.
    alphaWrites.push_back(value);
    return alpha = value < 0 ? 0 : value > 1 ? 1 : value;
  }
  // A null child is reported as an existing field holding an empty value; returning false is kept
  // for unknown names.
  bool getField(const std::string& name, Dyn& out) const override {
    if (name == "alpha") out = alpha;
    else if (name == "level") out = level;
    else if (name == "child") out = child ? Dyn(std::static_pointer_cast<runtime::Object>(child)) : Dyn();
    else return false;
    return true;
  }
  bool setField(const std::string& name, const Dyn& value) override {
    if (name != "alpha") return false;
    set_alpha(value.asNumber());
    return true;
  }
};

class VarTweenTest : public testing::Test {
protected:
  bool statics = (corvexa::CvxG::initStatics(), true);
  std::shared_ptr<CvxTweenManager> manager = runtime::make<CvxTweenManager>();
  std::shared_ptr<Faded> root = runtime::make<Faded>();

  VarTweenTest() { root->child = runtime::make<Faded>(); }
  ~VarTweenTest() override { manager->destroy(); }

  // Takes a list of pairs so that fields are set in the order given; the test with two paths to
  // one field depends on that order.
  static Dyn container(std::vector<std::pair<std::string, Dyn>> fields) {
    Dyn record = Dyn::record();
    for (auto& [name, value] : fields) record.setField(name, value);
    return record;
  }
  Dyn rootValue() const { return Dyn(std::static_pointer_cast<runtime::Object>(root)); }
  static std::string messageOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const runtime::Exception& error) {
      return error.value().asString();
    }
    return "(nothing thrown)";
  }
};

TEST_F(VarTweenTest, FadingOutWritesEverySixthThroughTheSetterOnADottedPath) {
  auto tween = manager->tween(rootValue(), container({{"child.alpha", 0}}), 3);
  EXPECT_TRUE(tween->get_active());
  ASSERT_EQ(manager->_tweens.length(), 1);
  for (int i = 0; i < 6; i++) manager->update(0.5);
  const auto& writes = root->child->alphaWrites;
  ASSERT_EQ(writes.size(), 6u);
  // alpha falls by 0.5 / 3 = 1/6 per step: 5/6 after the first, 0 after the sixth. Sixths are not
  // exact in binary, hence EXPECT_DOUBLE_EQ.
  for (int i = 0; i < 6; i++) EXPECT_DOUBLE_EQ(writes[i], (5 - i) / 6.0) << i;
  EXPECT_EQ(writes.back(), 0);
  EXPECT_TRUE(root->alphaWrites.empty());
  EXPECT_TRUE(manager->_tweens.empty());  // ONCE by default
  EXPECT_EQ(tween->_propertyInfos, nullptr);
}

TEST_F(VarTweenTest, TheStartValueIsReadAtTheFirstAdvanceAfterTheDelay) {
  auto options = std::make_shared<TweenOptions>();
  options->startDelay = 1;
  manager->tween(rootValue(), container({{"alpha", 0}}), 1, options);
  manager->update(0.5);
  manager->update(0.5);  // the delay runs out: nothing written yet
  EXPECT_TRUE(root->alphaWrites.empty());
  // Assigned directly, past the setter, so alphaWrites holds only the tween's own write below.
  root->alpha = 0.5;
  manager->update(0.5);
  ASSERT_EQ(root->alphaWrites.size(), 1u);
  EXPECT_EQ(root->alphaWrites[0], 0.25);  // from 0.5, halfway to 0
}

TEST_F(VarTweenTest, ALoopingTweenStartsEveryRunFromTheSameValue) {
  auto options = std::make_shared<TweenOptions>();
  options->type = CvxTween::LOOP;
  manager->tween(rootValue(), container({{"alpha", 0}}), 1, options);
  for (int i = 0; i < 4; i++) manager->update(0.5);
  // The second run begins with alpha at 0; reading the start value again would give 0, 0 there in
  // place of 0.5, 0.
  EXPECT_EQ(root->alphaWrites, (std::vector<double>{0.5, 0, 0.5, 0}));
  root->alphaWrites.clear();
  options = std::make_shared<TweenOptions>();
  options->type = CvxTween::PING_PONG;
  manager->clear();
  root->alpha = 1;
  manager->tween(rootValue(), container({{"alpha", 0}}), 1, options);
  for (int i = 0; i < 6; i++) manager->update(0.5);
  EXPECT_EQ(root->alphaWrites, (std::vector<double>{0.5, 0, 0.5, 1, 0.5, 0}));
}

TEST_F(VarTweenTest, TwoPathsToOneFieldWriteInOrderAndTheLastWins) {
  auto same = runtime::make<Faded>();
  same->child = same;
  manager->tween(Dyn(std::static_pointer_cast<runtime::Object>(same)), container({{"alpha", 0}, {"child.alpha", 0.5}}),
                 1);
  manager->update(0.5);
  // Both start values are 1, read before either write: halfway to 0 is 0.5 and halfway to 0.5 is
  // 0.75. Read after the first write, the second would start from 0.5 and stay there.
  EXPECT_EQ(same->alphaWrites, (std::vector<double>{0.5, 0.75}));
  EXPECT_EQ(same->alpha, 0.75);
  same->child = nullptr;  // no cycle left behind
}

TEST_F(VarTweenTest, RecordsCanBeTweenedToo) {
  Dyn target = container({{"volume", 1.0}});
  manager->tween(target, container({{"volume", 0.0}}), 2);
  manager->update(0.5);
  EXPECT_EQ(target.field("volume").asNumber(), 0.75);
}

TEST_F(VarTweenTest, TheFourMessagesComeWhereTheyBelong) {
  // A null object on the way counts as a missing property and is found when the tween is made. The
  // last name of a path is looked up only at the first advance after the delay, as "glow" shows
  // below.
  root->child = nullptr;
  EXPECT_EQ(messageOf([&] { manager->tween(rootValue(), container({{"child.alpha", 0}}), 1); }),
            "The object does not have the property \"child\" in \"child.alpha\"");
  EXPECT_EQ(messageOf([&] { manager->tween(rootValue(), Dyn(3), 1); }),
            "Unsupported properties container - use an object containing key/value pairs.");
  EXPECT_TRUE(manager->_tweens.empty());

  auto options = std::make_shared<TweenOptions>();
  options->startDelay = 0.5;
  std::shared_ptr<VarTween> missing;
  EXPECT_EQ(messageOf([&] { missing = manager->tween(rootValue(), container({{"glow", 0}}), 1, options); }),
            "(nothing thrown)");
  manager->update(0.5);  // the delay runs out
  EXPECT_EQ(messageOf([&] { manager->update(0.1); }), "The object does not have the property \"glow\"");
  // Drops the failed tween so that its message cannot come again in place of the next one.
  manager->clear();

  manager->tween(rootValue(), container({{"level", 1}}), 1);
  EXPECT_EQ(messageOf([&] { manager->update(0.1); }), "The property \"level\" is not numeric.");
}

TEST_F(VarTweenTest, AnEmptyContainerHasNothingToReadOrWrite) {
  auto tween = manager->tween(rootValue(), container({}), 1);
  manager->update(0.5);
  EXPECT_EQ(tween->scale, 0.5);
  EXPECT_TRUE(root->alphaWrites.empty());
}

TEST_F(VarTweenTest, TheStaticEntryUsesTheGlobalManager) {
  auto saved = CvxTween::globalManager;
  CvxTween::globalManager = manager;
  auto tween = CvxTween::tween(rootValue(), container({{"alpha", 0.5}}));
  // Put back before the checks, because globalManager is static and outlives this test, while this
  // manager is destroyed with the fixture.
  CvxTween::globalManager = saved;
  EXPECT_EQ(tween->manager.lock(), manager);
  EXPECT_EQ(tween->duration, 1);
  ASSERT_EQ(manager->_tweens.length(), 1);
}

} // namespace
