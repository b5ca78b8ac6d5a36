/*
 * Checks how a sprite group, itself a sprite, passes its properties on to the sprites it holds.
 * Position and angle reach the children as changes, alpha normally as a factor, and scale, offset,
 * origin and scroll factor as plain copies. Some properties are also applied when a child is
 * added, so the tests set them both before and after the add. Flags decide whether changes are
 * passed on: a group that does not exist changes alone. Sprites get real graphics from the fixture
 * helper because extents and overlaps depend on their size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/group/CvxTypedSpriteGroup.h"
#include "corvexa/math/CvxRect.h"
#include "corvexa/support/GraphicsFixture.h"
#include "corvexa/support/RecordingCamera.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxSprite;
using corvexa::group::CvxSpriteGroup;
using corvexa::math::CvxRect;
using runtime::make;
using Sprite = std::shared_ptr<CvxSprite>;
using Group = std::shared_ptr<CvxSpriteGroup>;

class CvxTypedSpriteGroupTest : public testing_support::GraphicsFixture {
protected:
  // Each group made by the helper is remembered here and destroyed with the fixture. A group the
  // test already destroyed has a null inner group and is skipped.
  std::vector<Group> groups;
  ~CvxTypedSpriteGroupTest() override {
    for (auto& g : groups)
      if (g->group) g->destroy();
  }
  Group spriteGroup(double x = 0, double y = 0, int32_t maxSize = 0) {
    groups.push_back(make<CvxSpriteGroup>(x, y, maxSize));
    return groups.back();
  }
  static Sprite sprite(double x, double y, int32_t width = 20, int32_t height = 10) {
    auto made = make<CvxSprite>(x, y);
    made->makeGraphic(width, height);
    return made;
  }
};

TEST_F(CvxTypedSpriteGroupTest, ChildrenArePlacedRelativeToTheGroupAndMoveWithIt) {
  auto g = spriteGroup(100, 50);
  EXPECT_EQ(g->corvexaType, corvexa::CvxType::SPRITEGROUP);
  auto s = sprite(10, 5);
  EXPECT_EQ(g->add(s), s);
  // The child's own coordinates become world positions at the add: 100 + 10 = 110 and 50 + 5 = 55.
  EXPECT_EQ(s->get_x(), 110);
  EXPECT_EQ(s->get_y(), 55);
  // The children receive the difference, here 120 - 100 = 20, so the sprite moves from 110 to 130.
  g->set_x(120);
  EXPECT_EQ(s->get_x(), 130);
  EXPECT_EQ(s->get_y(), 55);
  g->set_angle(30);
  // The second call must not add the full 45 to the 30 already applied; the child ends at 45, not
  // 75.
  g->set_angle(45);
  EXPECT_EQ(s->get_angle(), 45);

  // A nested group passes the offsets on to its own children.
  auto inner = spriteGroup(0, 0);
  auto deep = sprite(1, 2);
  inner->add(deep);
  // Adding inner shifts it by the group's 120 and 50, and inner hands that shift to deep: 1 + 120
  // = 121 and 2 + 50 = 52, which the next move raises to 62.
  g->add(inner);
  EXPECT_EQ(deep->get_x(), 121);
  g->set_y(60);
  EXPECT_EQ(deep->get_y(), 62);

  // Moving a group that does not exist moves it alone.
  g->set_exists(false);
  g->set_x(200);
  EXPECT_EQ(s->get_x(), 130);
  g->set_exists(true);
  // The move to 200 was not passed on and is not made up for later. Only the step from 200 to 210
  // reaches the child, which goes from 130 to 140.
  g->set_x(210);
  EXPECT_EQ(s->get_x(), 140);
}

TEST_F(CvxTypedSpriteGroupTest, AddingAChildTwiceChangesNothing) {
  auto g = spriteGroup(100, 50);
  g->set_alpha(0.5);
  auto s = sprite(10, 5);
  g->add(s);
  // Running the add steps twice would shift the sprite to 210 and halve its alpha to 0.25.
  EXPECT_EQ(g->add(s), s);
  EXPECT_EQ(s->get_x(), 110);
  EXPECT_EQ(s->get_alpha(), 0.5);
  EXPECT_EQ(g->group->length, 1);
}

TEST_F(CvxTypedSpriteGroupTest, AlphaScalesTheChildren) {
  auto g = spriteGroup();
  g->set_alpha(0.5);
  auto s = sprite(0, 0);
  auto hidden = sprite(0, 0);
  g->add(s);
  g->add(hidden);
  EXPECT_EQ(s->get_alpha(), 0.5);
  hidden->set_alpha(0);
  g->set_alpha(0.25);  // a factor of 0.5
  EXPECT_EQ(s->get_alpha(), 0.25);
  EXPECT_EQ(hidden->get_alpha(), 0);  // stays invisible
  g->set_alpha(1.5);  // stored as 1: a factor of 4
  EXPECT_EQ(g->get_alpha(), 1);
  EXPECT_EQ(s->get_alpha(), 1);
  s->set_alpha(0.3);
  g->set_alpha(1);  // unchanged: nothing passed on
  EXPECT_EQ(s->get_alpha(), 0.3);
  g->set_alpha(0);
  EXPECT_EQ(s->get_alpha(), 0);
  // No factor leads from 0 to 0.7, so the value itself is assigned. This also makes the child that
  // was hidden on its own visible again.
  g->set_alpha(0.7);  // from 0: set directly
  EXPECT_EQ(s->get_alpha(), 0.7);
  EXPECT_EQ(hidden->get_alpha(), 0.7);
  g->directAlpha = true;
  g->set_alpha(0.2);
  EXPECT_EQ(s->get_alpha(), 0.2);
}

TEST_F(CvxTypedSpriteGroupTest, FlagsCamerasAndBlendReachTheChildren) {
  auto g = spriteGroup();
  auto s = sprite(0, 0);
  g->add(s);
  g->set_visible(false);
  g->set_active(false);
  g->set_moves(false);
  g->set_immovable(true);
  g->set_blend(lumo::display::BlendMode::ADD);
  EXPECT_FALSE(s->get_visible());
  EXPECT_FALSE(s->get_active());
  EXPECT_FALSE(s->get_moves());
  EXPECT_TRUE(s->get_immovable());
  EXPECT_EQ(s->get_blend(), lumo::display::BlendMode::ADD);
  auto cameras = std::make_shared<corvexa::CvxCameraList>(
      corvexa::CvxCameraList{make<testing_support::RecordingCamera>()});
  g->set_cameras(cameras);
  EXPECT_EQ(s->get_cameras(), cameras);
  auto later = sprite(0, 0);
  g->add(later);
  EXPECT_EQ(later->get_cameras(), cameras);  // cameras are handed down at add
  EXPECT_TRUE(later->get_visible());         // visibility is not

  g->kill();
  EXPECT_FALSE(s->get_alive());
  EXPECT_FALSE(s->get_exists());
  g->set_visible(true);  // the group does not exist: it alone changes
  EXPECT_FALSE(s->get_visible());
  // The child follows the group back, but the visibility set in between stays with the group
  // alone.
  g->revive();
  EXPECT_TRUE(s->get_exists());
  EXPECT_TRUE(s->get_alive());
  EXPECT_TRUE(g->group->get_exists());
}

TEST_F(CvxTypedSpriteGroupTest, PointsAreCopiedIntoEveryChild) {
  auto g = spriteGroup();
  auto s = sprite(0, 0);
  g->scrollFactor->set(0.5, 0.25);
  g->add(s);
  EXPECT_EQ(s->scrollFactor->x, 0.5);  // handed down at add
  EXPECT_EQ(s->scrollFactor->y, 0.25);
  s->scale->set(3, 4);
  // The children's own values are overwritten, not multiplied: 3 by 4 becomes 2 by 2.
  g->scale->set(2, 2);
  EXPECT_EQ(s->scale->x, 2);
  EXPECT_EQ(s->scale->y, 2);
  // Changing one axis through its setter has to reach the children just as set does.
  g->offset->set_x(7);
  g->origin->set_y(9);
  EXPECT_EQ(s->offset->x, 7);
  EXPECT_EQ(s->origin->y, 9);
  g->scrollFactor->set_y(0);
  EXPECT_EQ(s->scrollFactor->y, 0);
}

TEST_F(CvxTypedSpriteGroupTest, TheClipRectangleIsShiftedIntoEachChildsFrame) {
  auto g = spriteGroup(100, 50);
  auto s = sprite(10, 5);
  g->add(s);
  // The rectangle is relative to the group, while a sprite's clip is relative to the sprite. The
  // child sits 10 right and 5 down, so its copy starts at 0 - 10 = -10 and 0 - 5 = -5, with the
  // size unchanged.
  g->set_clipRect(CvxRect::get(0, 0, 40, 30));
  ASSERT_TRUE(s->get_clipRect());
  EXPECT_EQ(s->get_clipRect()->x, -10);
  EXPECT_EQ(s->get_clipRect()->y, -5);
  EXPECT_EQ(s->get_clipRect()->width, 40);
  EXPECT_EQ(s->get_clipRect()->height, 30);
  auto later = sprite(20, 0);
  g->add(later);
  EXPECT_EQ(later->get_clipRect()->x, -20);
  g->set_clipRect(nullptr);
  EXPECT_EQ(s->get_clipRect(), nullptr);
  EXPECT_EQ(later->get_clipRect(), nullptr);
}

TEST_F(CvxTypedSpriteGroupTest, WidthAndHeightAreTheExtentOfTheChildren) {
  auto g = spriteGroup();
  EXPECT_EQ(g->get_width(), 0);
  auto a = sprite(10, 0, 20, 10);
  auto b = sprite(50, 30, 5, 5);
  g->add(a);
  g->add(b);
  // The children span x from 10 to 50 + 5 = 55 and y from 0 to 30 + 5 = 35, so the width is 45 and
  // the height 35.
  EXPECT_EQ(g->get_width(), 45);
  EXPECT_EQ(g->get_height(), 35);
  g->set_width(500);  // computed, never stored
  EXPECT_EQ(g->get_width(), 45);
  b->set_visible(false);  // flags do not matter
  EXPECT_EQ(g->get_width(), 45);
  // Removing without splicing leaves null slots, so the extent has to come out as 0 with a length
  // that is still 2.
  g->group->remove(a);
  g->group->remove(b);  // two empty slots remain
  EXPECT_EQ(g->group->length, 2);
  EXPECT_EQ(g->get_width(), 0);
  EXPECT_EQ(g->get_height(), 0);
  // The sprites are no longer in the group, so the fixture's cleanup would not reach them.
  a->destroy();
  b->destroy();
}

TEST_F(CvxTypedSpriteGroupTest, OnScreenWhenAVisibleChildIs) {
  auto camera = make<testing_support::RecordingCamera>();
  auto g = spriteGroup(100, 100);
  // An empty group has nothing to show, whatever its position.
  EXPECT_FALSE(g->isOnScreen(camera));
  auto s = sprite(0, 0);
  g->add(s);
  EXPECT_TRUE(g->isOnScreen(camera));
  g->set_visible(false);
  EXPECT_FALSE(g->isOnScreen(camera));
}

TEST_F(CvxTypedSpriteGroupTest, UpdatingMovesTheGroupAndItsChildren) {
  auto g = spriteGroup();
  auto s = sprite(0, 0);
  g->add(s);
  g->velocity->set(60, 0);
  s->velocity->set(0, 30);
  // Half a second at 60 moves the group by 30, which the child receives as well. Its own speed of
  // 30 adds 15 in y.
  g->update(0.5);
  EXPECT_EQ(g->get_x(), 30);
  EXPECT_EQ(s->get_x(), 30);  // the group's motion, passed on
  EXPECT_EQ(s->get_y(), 15);  // its own
}

TEST_F(CvxTypedSpriteGroupTest, TheOverlapTestReachesTheChildren) {
  // The bounds are widened to run from -10 to 1930 and from -10 to 1090, so both sprites lie well
  // inside the area that is tested.
  corvexa::CvxG::worldBounds->x = -10;
  corvexa::CvxG::worldBounds->y = -10;
  corvexa::CvxG::worldBounds->width = 1940;
  corvexa::CvxG::worldBounds->height = 1100;
  auto g = spriteGroup(20, 20);
  auto a = sprite(0, 0);
  auto b = sprite(5, 5);
  g->add(a);
  g->add(b);
  int pairs = 0;
  // With no second object the group is tested against itself. The sprites cover x 20 to 40 and 25
  // to 45, so they overlap, and the pair is reported once, not once from each side.
  EXPECT_TRUE(corvexa::CvxG::overlap(g, nullptr, [&](const auto&, const auto&) { pairs++; }));
  EXPECT_EQ(pairs, 1);
}

TEST_F(CvxTypedSpriteGroupTest, DestroyDestroysTheChildren) {
  auto g = spriteGroup();
  auto s = sprite(0, 0);
  g->add(s);
  g->destroy();
  EXPECT_EQ(g->group, nullptr);
  EXPECT_EQ(g->_sprites, nullptr);
  EXPECT_EQ(g->scale, nullptr);
  EXPECT_FALSE(s->get_exists());
  EXPECT_EQ(s->scale, nullptr);
  // Calls on a destroyed group still have to return: the load hands back the group itself and the
  // pixels are null.
  EXPECT_EQ(g->loadGraphic(std::string("anything")), g);
  EXPECT_EQ(g->get_pixels(), nullptr);
}

} // namespace
