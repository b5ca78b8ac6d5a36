/*
 * Checks which object a point on the stage belongs to, and which mouse events that object and its
 * ancestors then get. Most cases build a tree from box and sprite and ask nameAt, which looks up
 * the target without sending anything. The last one feeds input through dispatchStageInput, where
 * over and out depend on the object found by the call before, so the order of its pointer calls
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/InputEvent.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/HitTest.h"
#include "lumo/display/Sprite.h"
#include "lumo/display/Stage.h"
#include "lumo/display/StageInput.h"
#include "lumo/events/MouseEvent.h"
#include "lumo/text/TextField.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

using namespace lumo::display;
using lumo::events::Event;
using lumo::events::Listener;
using lumo::events::MouseEvent;
using runtime::make;

namespace {

std::shared_ptr<Bitmap> box(const std::string& name, double x, double y, int32_t w, int32_t h) {
  auto bitmap = make<Bitmap>(make<BitmapData>(w, h, true, 0xFF00FF00));
  bitmap->set_name(name);
  bitmap->set_x(x);
  bitmap->set_y(y);
  return bitmap;
}

// Has no graphics, so by itself it covers nothing: hits in its area come from its children.
std::shared_ptr<Sprite> sprite(const std::string& name, double x = 0, double y = 0) {
  auto s = make<Sprite>();
  s->set_name(name);
  s->set_x(x);
  s->set_y(y);
  return s;
}

std::string nameAt(const Stage& stage, double x, double y) {
  auto hit = hitTarget(stage, x, y);
  return hit ? hit->get_name() : "none";
}

// Goes past the window and the SDL queue; the event is dispatched before the call returns.
void pointer(Stage& stage, input::Event::Kind kind, double x, double y) {
  input::Event event;
  event.kind = kind;
  event.button = input::Event::Button::Left;
  event.hasPosition = true;
  event.x = x;
  event.y = y;
  dispatchStageInput(stage, event);
}

TEST(HitTest, TheTopmostVisibleContentUnderThePointerIsTheTarget) {
  auto stage = make<Stage>(100, 100);
  auto holder = sprite("holder", 10, 10);
  holder->set_scaleX(2);
  holder->addChild(box("low", 0, 0, 10, 10));   // stage 10…30 × 10…20
  holder->addChild(box("high", 5, 0, 10, 10));  // stage 20…40 × 10…20
  stage->addChild(holder);
  auto drawn = sprite("drawn", 50, 50);
  drawn->get_graphics()->beginFill(0xFF0000);
  drawn->get_graphics()->drawRect(0, 0, 10, 10);
  stage->addChild(drawn);
  auto text = make<lumo::text::TextField>();
  text->set_name("text");
  text->set_x(70);
  text->set_width(20);
  text->set_height(20);
  stage->addChild(text);

  EXPECT_EQ(nameAt(*stage, 15, 15), "low");
  // Both boxes cover x = 25; high was added later, so it lies on top and wins.
  EXPECT_EQ(nameAt(*stage, 25, 15), "high");
  EXPECT_EQ(nameAt(*stage, 45, 15), "none");  // a sprite without graphics covers nothing itself
  EXPECT_EQ(nameAt(*stage, 55, 55), "drawn");
  EXPECT_EQ(nameAt(*stage, 60, 55), "none");  // right edge outside
  // The field has no text; its 20 × 20 area alone takes the hit.
  EXPECT_EQ(nameAt(*stage, 75, 5), "text");
  holder->getChildAt(1)->set_visible(false);
  EXPECT_EQ(nameAt(*stage, 25, 15), "low");
  holder->set_visible(false);
  EXPECT_EQ(nameAt(*stage, 15, 15), "none");
}

TEST(HitTest, MouseEnabledAndMouseChildrenDecideWhoTakesTheHit) {
  auto stage = make<Stage>(100, 100);
  auto below = box("below", 0, 0, 20, 20);
  auto holder = sprite("holder");
  holder->addChild(box("child", 0, 0, 20, 20));
  stage->addChild(below);
  stage->addChild(holder);
  EXPECT_EQ(nameAt(*stage, 5, 5), "child");
  holder->set_mouseEnabled(false);  // not a target itself; its child still is
  EXPECT_EQ(nameAt(*stage, 5, 5), "child");
  holder->getChildAt(0)->set_mouseEnabled(false);  // the pointer passes through to what lies below
  EXPECT_EQ(nameAt(*stage, 5, 5), "below");
  // Both flags go back to true first, so the next check shows the effect of mouseChildren on its
  // own.
  holder->getChildAt(0)->set_mouseEnabled(true);
  holder->set_mouseEnabled(true);
  holder->set_mouseChildren(false);  // the container takes its children's hits
  EXPECT_EQ(nameAt(*stage, 5, 5), "holder");
  holder->set_mouseEnabled(false);  // both off: the cursor container's way of staying out
  EXPECT_EQ(nameAt(*stage, 5, 5), "below");
}

TEST(HitTest, AScrollRectClipsTheHits) {
  auto stage = make<Stage>(100, 100);
  auto view = sprite("view", 10, 10);
  view->addChild(box("content", 0, 0, 50, 50));
  lumo::geom::Rectangle rect(20, 0, 10, 10);  // shows content 20…30, at stage 10…20
  view->set_scrollRect(&rect);
  stage->addChild(view);
  EXPECT_EQ(nameAt(*stage, 15, 15), "content");
  // Stage x 25 is 15 into the view, so content x 35: inside the 50 wide box but outside the
  // rectangle's 20 to 30.
  EXPECT_EQ(nameAt(*stage, 25, 15), "none");
}

TEST(HitTest, PointerEventsGoToTheHitObjectAndBubbleWithOverAndOutOnChanges) {
  auto stage = make<Stage>(100, 100);
  stage->set_name("stage");
  auto button = sprite("button", 10, 10);
  button->addChild(box("icon", 0, 0, 10, 10));
  button->addChild(box("label", 10, 0, 10, 10));
  stage->addChild(button);
  std::vector<std::string> seen;
  auto record = [&](const std::string& where) {
    return Listener([&seen, where](Event& event) {
      // The cast is unchecked, so record may be registered for mouse event types only.
      auto* mouse = static_cast<MouseEvent*>(&event);
      auto target = std::static_pointer_cast<DisplayObject>(event.get_target());
      // localX is in the target's coordinates, not the listening object's: stage x 23 is 3 in
      // label, which starts at 10 + 10 = 20.
      seen.push_back(where + " " + event.get_type() + " " + target->get_name() + " " +
                     std::to_string(runtime::toInt(mouse->get_localX())) + "," +
                     std::to_string(runtime::toInt(mouse->get_stageX())));
    });
  };
  for (const char* type : {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::MOUSE_DOWN})
    button->addEventListener(type, record("button"));
  stage->addEventListener(MouseEvent::MOUSE_DOWN, record("stage"));
  stage->addEventListener(MouseEvent::MOUSE_OUT, record("stage"));

  pointer(*stage, input::Event::Kind::MouseMove, 12, 12);
  pointer(*stage, input::Event::Kind::MouseMove, 13, 12);  // same object: nothing new
  // No move came first: the press itself finds label under the pointer, so out and over are sent
  // before the down. The out gives the new position in icon's coordinates, 23 - 10 = 13.
  pointer(*stage, input::Event::Kind::MouseDown, 23, 12);
  pointer(*stage, input::Event::Kind::MouseMove, 50, 50);
  // No child is hit here, so the stage is the target and local x equals stage x.
  pointer(*stage, input::Event::Kind::MouseDown, 50, 50);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "button mouseOver icon 2,12",
                      "button mouseOut icon 13,23", "stage mouseOut icon 13,23",
                      "button mouseOver label 3,23",
                      "button mouseDown label 3,23", "stage mouseDown label 3,23",
                      "button mouseOut label 30,50", "stage mouseOut label 30,50",
                      "stage mouseDown stage 50,50"}));
}

} // namespace
