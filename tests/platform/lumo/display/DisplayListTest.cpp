/*
 * Checks the display tree: adding, moving and removing children, the stage events this sends,
 * measured sizes, copied properties, pointer coordinates, frame and window events, and what a
 * render leaves out. Cases build a small tree, act on it and compare results straight away, since
 * events are delivered inside the call that causes them. Where order matters, listeners append
 * strings to a vector and the whole vector is compared, so a missing, extra or swapped event fails
 * the same check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumo/display/Bitmap.h"
#include "lumo/display/GraphicsShader.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Sprite.h"
#include "lumo/display/Stage.h"
#include "lumo/events/FullScreenEvent.h"
#include "platform/support/RenderScenes.h"
#include "runtime/Make.h"

using namespace lumo::display;
using lumo::events::Event;
using lumo::events::Listener;
using runtime::make;

namespace {

// Records "type:name" for every stage event of the objects it watches.
struct StageLog {
  std::vector<std::string> entries;
  // The listener keeps a raw pointer because a shared_ptr to the object, stored in that object's
  // own listener, would be a cycle. It also holds this log's address, so the log must stay in
  // place while watched objects can still enter or leave a stage.
  void watch(const std::shared_ptr<DisplayObject>& object) {
    for (const char* type : {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE})
      object->addEventListener(type, Listener([this, raw = object.get()](Event& e) {
                                 entries.push_back(e.get_type() + ":" + raw->get_name());
                                 EXPECT_EQ(e.get_target().get(), raw);
                               }));
  }
};

std::shared_ptr<Sprite> named(const std::string& name) {
  auto sprite = make<Sprite>();
  sprite->set_name(name);
  return sprite;
}

TEST(DisplayList, AddedToStageReachesTheWholeSubtreeInsideAddChild) {
  auto stage = make<Stage>(10, 10);
  auto root = named("root"), child = named("child"), grandchild = named("grandchild");
  child->addChild(grandchild);
  root->addChild(child);
  StageLog log;
  for (auto& o : {root, child, grandchild}) log.watch(o);
  // The subtree is complete and on the stage when the first listener runs.
  root->addEventListener(Event::ADDED_TO_STAGE, Listener([&](Event&) {
                           EXPECT_EQ(grandchild->get_stage(), stage);
                           log.entries.push_back("inside");
                         }));
  stage->addChild(root);
  // The log's listener on root was registered before the "inside" one, so its entry comes first;
  // the descendants follow, parent before child.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"addedToStage:root", "inside", "addedToStage:child",
                                                   "addedToStage:grandchild"}));
  log.entries.clear();
  stage->removeChild(root);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"removedFromStage:root", "removedFromStage:child",
                                                   "removedFromStage:grandchild"}));
  EXPECT_EQ(grandchild->get_stage(), nullptr);
}

TEST(DisplayList, AddingOffTheStageSendsNothing) {
  auto parent = named("parent"), child = named("child");
  StageLog log;
  log.watch(child);
  parent->addChild(child);
  parent->removeChild(child);
  EXPECT_TRUE(log.entries.empty());
}

TEST(DisplayList, AddChildMovesAChildFromItsParentAndToTheTop) {
  auto a = named("a"), b = named("b"), c = named("c"), other = named("other");
  a->addChild(b);
  a->addChild(c);
  // b is already a child: it moves to the end instead of being added twice, so [b, c] becomes [c,
  // b].
  a->addChild(b);
  EXPECT_EQ(a->getChildIndex(b), 1);
  EXPECT_EQ(a->getChildIndex(c), 0);
  other->addChild(b);
  EXPECT_EQ(a->get_numChildren(), 1);
  EXPECT_EQ(b->get_parent(), other);
  a->addChildAt(b, 0);
  EXPECT_EQ(a->getChildAt(0), b);
  EXPECT_EQ(other->get_numChildren(), 0);
  // Reading past the end gives null, while inserting past it throws. So does adding b's own parent
  // under b, which would close a loop in the tree.
  EXPECT_EQ(a->getChildAt(5), nullptr);
  EXPECT_THROW(a->addChildAt(named("x"), 9), runtime::Exception);
  EXPECT_THROW(b->addChild(a), runtime::Exception);
}

TEST(DisplayList, RemovingANonChildDoesNothing) {
  auto stage = make<Stage>(1, 1);
  auto a = named("a"), stranger = named("stranger");
  stage->addChild(a);
  StageLog log;
  log.watch(a);
  EXPECT_EQ(stage->removeChild(stranger), nullptr);
  EXPECT_EQ(stage->removeChild(a), a);
  // a is already gone, so this returns null and sends no second event; index 0 of the now empty
  // stage gives null too.
  EXPECT_EQ(stage->removeChild(a), nullptr);
  EXPECT_EQ(stage->removeChildAt(0), nullptr);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"removedFromStage:a"}));
}

TEST(DisplayList, ContainsItselfChildrenAndDescendants) {
  auto a = named("a"), b = named("b"), c = named("c");
  a->addChild(b);
  b->addChild(c);
  // The object itself counts as contained and the search goes down through all levels, but not up
  // to parents.
  EXPECT_TRUE(a->contains(a));
  EXPECT_TRUE(a->contains(c));
  EXPECT_FALSE(c->contains(a));
  EXPECT_FALSE(a->contains(nullptr));
}

TEST(DisplayList, AlphaIsClamped) {
  auto sprite = make<Sprite>();
  EXPECT_EQ(sprite->set_alpha(1.2), 1.0);
  EXPECT_EQ(sprite->get_alpha(), 1.0);
  sprite->set_alpha(0.1);
  sprite->set_alpha(sprite->get_alpha() - 0.2);
  EXPECT_EQ(sprite->get_alpha(), 0.0);
  // NaN compares unequal to everything, itself included, so a stored NaN would fail the next
  // check.
  sprite->set_alpha(std::nan(""));
  EXPECT_EQ(sprite->get_alpha(), 0.0);
}

TEST(DisplayList, SizeIsTheBoundsInTheParentScaleIncluded) {
  // A box of 80 × 46 drawn at scale 2 measures 160 × 92; invisible children count.
  auto overlay = make<Sprite>();
  overlay->get_graphics()->beginFill(0);
  overlay->get_graphics()->drawRect(0, 0, 80, 46);
  overlay->get_graphics()->endFill();
  overlay->set_scaleX(2);
  overlay->set_scaleY(2);
  EXPECT_EQ(overlay->get_width(), 160);
  EXPECT_EQ(overlay->get_height(), 92);
  auto hidden = make<Bitmap>(make<BitmapData>(10, 10));
  hidden->set_x(100);
  hidden->set_visible(false);
  // The hidden box spans 100 to 110 inside overlay, so the local width grows from 80 to 110 and
  // the scaled one to 110 × 2 = 220.
  overlay->addChild(hidden);
  EXPECT_EQ(overlay->get_width(), 220);
  // Setting a width solves for the scale: 110 wanted / 110 local = 1.
  overlay->set_width(110);
  EXPECT_EQ(overlay->get_scaleX(), 1);
}

TEST(DisplayList, LinesWidenTheBoundsByHalfTheirThickness) {
  auto logo = make<Sprite>();
  logo->get_graphics()->lineStyle(2.0, 0xFFFFFFu);
  logo->get_graphics()->moveTo(1, 1);
  // The points run from 1 to 99; half of the thickness 2 on either side makes 0 to 100.
  logo->get_graphics()->lineTo(99, 99);
  EXPECT_EQ(logo->get_width(), 100);
  EXPECT_EQ(logo->get_height(), 100);
}

TEST(DisplayList, QuadCornersWidenTheBoundsUntilCleared) {
  auto canvas = make<Sprite>();
  Graphics& g = *canvas->get_graphics();
  g.beginFill(0);
  g.drawRect(10, 10, 5, 5);
  g.endFill();
  g.beginShaderFill(make<GraphicsShader>());
  auto doubles = [](std::vector<double> v) { return std::make_shared<runtime::Array<double>>(std::move(v)); };
  // The last array is a matrix a, b, c, d, tx, ty: a corner (x, y) lands at (30 - y, 20 + x), so
  // the 4 × 2 quad becomes 2 wide and 4 high. Its far edges, 30 and 24, pass the filled square's
  // 15.
  g.drawQuads(doubles({0, 0, 4, 2}), nullptr, doubles({0, 1, -1, 0, 30, 20}));  // turned: x 28…30, y 20…24
  EXPECT_EQ(g._bounds().get_right(), 30);
  EXPECT_EQ(g._bounds().get_bottom(), 24);
  std::vector<Graphics::Quad> quads(1);
  quads[0].width = quads[0].height = 2;
  // Moved by -6, the 2 × 2 quad covers x -6 to -4 and y 0 to 2. It pushes out the left and top
  // edges while the right stays at 30 from the earlier quad.
  quads[0].matrix.tx = -6;
  std::vector<Graphics::QuadRun> runs{{0, 0, 1}};
  g._drawQuadRuns(quads, runs, {});
  EXPECT_EQ(g._bounds().get_left(), -6);
  EXPECT_EQ(g._bounds().get_top(), 0);
  EXPECT_EQ(g._bounds().get_right(), 30);
  // The quads' extent must go along with the filled shape: a left edge of -6 kept from before
  // would show up in the last check.
  g.clear();
  EXPECT_EQ(canvas->get_width(), 0);
  g.beginFill(0);
  g.drawRect(10, 10, 5, 5);
  EXPECT_EQ(g._bounds().get_left(), 10);  // no quads of before
}

TEST(DisplayList, ScrollRectObjectsMeasureAsTheirRectangleAndEmptyOnesAsNothing) {
  auto sprite = make<Sprite>();
  sprite->get_graphics()->beginFill(0);
  sprite->get_graphics()->drawRect(0, 0, 500, 500);
  lumo::geom::Rectangle scroll(10, 10, 40, 30);
  sprite->set_scrollRect(&scroll);
  // The scroll rectangle replaces the 500 × 500 drawing as the local bounds, and the scale still
  // applies: 40 × 0.5 = 20 wide, 30 high.
  sprite->set_scaleX(0.5);
  EXPECT_EQ(sprite->get_width(), 20);
  EXPECT_EQ(sprite->get_height(), 30);
  auto copy = sprite->get_scrollRect();
  copy->width = 1;
  EXPECT_EQ(sprite->get_scrollRect()->width, 40);

  auto disposed = make<BitmapData>(4, 4);
  auto bitmap = make<Bitmap>(disposed);
  disposed->dispose();
  EXPECT_EQ(bitmap->get_width(), 0);
  // With a local width of 0 no scale can give 50, and 50 / 0 would be infinite, so the scale keeps
  // its value.
  bitmap->set_width(50);
  EXPECT_EQ(bitmap->get_scaleX(), 1);
}

TEST(DisplayList, ColourTransformReadsAndWritesCopies) {
  auto sprite = make<Sprite>();
  auto read = sprite->get_transform()->get_colorTransform();
  read->redMultiplier = 0.5;
  EXPECT_EQ(sprite->get_transform()->get_colorTransform()->redMultiplier, 1);
  // What was read takes effect only once written back, and the write copies too: the 0 set
  // afterwards stays in read while the sprite keeps 0.5.
  sprite->get_transform()->set_colorTransform(*read);
  read->redMultiplier = 0;
  EXPECT_EQ(sprite->get_transform()->get_colorTransform()->redMultiplier, 0.5);
}

TEST(DisplayList, MouseIsThePointerThroughTheInverseWorldTransform) {
  auto stage = make<Stage>(100, 100);
  auto outer = make<Sprite>();
  outer->set_x(10);
  outer->set_scaleX(2);
  auto inner = make<Sprite>();
  inner->set_y(5);
  inner->set_scaleY(0.5);
  outer->addChild(inner);
  stage->addChild(outer);
  Stage::_setPointer(30, 25);
  // Undoing outer, then inner: x is (30 - 10) / 2 = 10 and y is (25 - 5) / 0.5 = 40.
  EXPECT_EQ(inner->get_mouseX(), 10);
  EXPECT_EQ(inner->get_mouseY(), 40);
  EXPECT_EQ(stage->get_mouseX(), 30);
}

TEST(DisplayList, EnterFrameReachesListenersOnAndOffTheListInOrderOfFirstRegistration) {
  auto stage = make<Stage>(1, 1);
  auto onList = named("on"), offList = named("off"), quiet = named("quiet");
  stage->addChild(onList);
  std::vector<std::string> order;
  // The listener holds a name and a reference to order but not the object, so it doesn't keep
  // offList alive once that is reset below.
  auto record = [&](const std::string& name) { return Listener([&order, name](Event&) { order.push_back(name); }); };
  offList->addEventListener(Event::ENTER_FRAME, record("off"));
  stage->addEventListener(Event::ENTER_FRAME, record("stage"));
  onList->addEventListener(Event::ENTER_FRAME, record("on"));
  stage->_dispatchFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"off", "stage", "on"}));
  order.clear();
  stage->removeChild(onList);  // off the list now, still listening
  stage->_dispatchFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"off", "stage", "on"}));
  offList.reset();  // a dropped object hears nothing more
  order.clear();
  stage->_dispatchFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"stage", "on"}));
}

TEST(DisplayList, StageEntryPointsForTheApplicationLoop) {
  auto stage = make<Stage>(0, 0);
  std::vector<std::string> events;
  for (const char* type : {Event::RESIZE, Event::ACTIVATE, Event::DEACTIVATE, Event::FULLSCREEN})
    stage->addEventListener(type, Listener([&, raw = stage.get()](Event& e) {
                              // The width is read inside the listener, so "resize 960" shows that
                              // the new size is set before the event goes out.
                              events.push_back(e.get_type() + " " + std::to_string(raw->get_stageWidth()));
                            }));
  stage->_resize(960, 540);
  stage->_setFocus(false);
  stage->_setFocus(true);
  stage->set_displayState(StageDisplayState::NORMAL);  // unchanged: nothing
  stage->set_displayState(StageDisplayState::FULL_SCREEN);
  EXPECT_EQ(events, (std::vector<std::string>{"resize 960", "deactivate 960", "activate 960", "fullScreen 960"}));
  EXPECT_EQ(stage->get_stageHeight(), 540);
  // The numbers behind these enumerators are fixed too: inserting a new one ahead of them would
  // shift the values and fail here.
  EXPECT_EQ(static_cast<int>(StageScaleMode::NO_SCALE), 2);
  EXPECT_EQ(static_cast<int>(StageAlign::TOP_LEFT), 6);
  EXPECT_EQ(static_cast<int>(BlendMode::NORMAL), 10);
}

TEST(DisplayList, DisplayStateChangesReachTheWindow) {
  struct FakeWindow : StageWindow {
    std::vector<bool> calls;
    void _setFullscreen(bool fullscreen) override { calls.push_back(fullscreen); }
  };
  auto stage = make<Stage>(4, 4);
  auto window = std::make_shared<FakeWindow>();
  stage->_setWindow(window);
  // Syncing takes over a state without calling the window, so the full-screen request after it is
  // no change and isn't passed on. The one call recorded is the return to normal, false.
  stage->_syncDisplayState(StageDisplayState::FULL_SCREEN);
  stage->set_displayState(StageDisplayState::FULL_SCREEN);
  stage->set_displayState(StageDisplayState::NORMAL);
  EXPECT_EQ(window->calls, (std::vector<bool>{false}));
}

TEST(DisplayList, InvisibleAndTransparentSubtreesDrawNothing) {
  auto stage = make<Stage>(2, 1, 0x000000u);
  auto shown = make<Bitmap>(support::bitmapOf(1, 1, {0xFFFFFFFF}));
  auto hidden = make<Bitmap>(support::bitmapOf(1, 1, {0xFFFFFFFF}));
  hidden->set_x(1);
  auto holder = make<MovieClip>();
  // hidden keeps its own flag and alpha throughout; only its parent's change, so the checks show
  // that both reach down to children.
  holder->addChild(hidden);
  holder->set_visible(false);
  stage->addChild(shown);
  stage->addChild(holder);
  auto frame = support::renderWithSoftware(*stage);
  EXPECT_EQ(frame->getPixel32(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(frame->getPixel32(1, 0), 0xFF000000u);
  holder->set_visible(true);
  holder->set_alpha(0);
  EXPECT_EQ(support::renderWithSoftware(*stage)->getPixel32(1, 0), 0xFF000000u);
  holder->set_alpha(0.25);
  // White at alpha 0.25 over black: 255 × 0.25 = 63.75, rounded to 64, which is 0x40 in each
  // colour channel.
  EXPECT_EQ(support::renderWithSoftware(*stage)->getPixel32(1, 0), 0xFF404040u);
}

} // namespace
