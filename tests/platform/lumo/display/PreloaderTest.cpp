/*
 * Follows a preloader from showing its display to reporting completion. A Display plays the
 * loading screen and writes each event it hears into one string, while the fixture counts
 * completions and notes whether the display still had a parent at that moment. Comparing the
 * string shows which events were sent and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Preloader.h"
#include "lumo/display/Sprite.h"
#include "lumo/display/Stage.h"
#include "lumo/events/ProgressEvent.h"
#include "runtime/Make.h"

namespace {

using lumo::Lib;
using lumo::events::Event;
using lumo::events::Listener;

// A display that writes down what reaches it and can hold "complete" back.
struct Display {
  std::shared_ptr<lumo::display::Sprite> sprite = runtime::make<lumo::display::Sprite>();
  std::string seen;
  bool holdBack = false;
  // Holds the address of this Display, so the object must not be copied or moved: a copy's
  // listener would still write here.
  Listener onAny = [this](Event& event) {
    seen += event.get_type();
    if (auto* progress = dynamic_cast<lumo::events::ProgressEvent*>(&event))
      seen += " " + std::to_string(int(progress->get_bytesLoaded())) + "/" + std::to_string(int(progress->get_bytesTotal()));
    // Preventing the default is how a display delays the end: the preloader then waits for unload
    // instead of finishing inside start.
    if (event.get_type() == Event::COMPLETE && event.get_cancelable() && holdBack) event.preventDefault();
    seen += ", ";
  };
  Display() {
    for (const char* type : {Event::ADDED_TO_STAGE, "progress", Event::COMPLETE, Event::UNLOAD})
      sprite->addEventListener(type, onAny);
  }
};

struct PreloaderWrapper : testing::Test {
  std::shared_ptr<lumo::display::Stage> stage = runtime::make<lumo::display::Stage>(100, 50);
  int completions = 0;
  std::string onStageAtCompletion;
  Display display;

  // The preloader puts its display into Lib::current, which must already be on a stage or
  // addedToStage would not be sent.
  PreloaderWrapper() {
    Lib::current = runtime::make<lumo::display::MovieClip>();
    stage->addChild(Lib::current);
  }
  ~PreloaderWrapper() override { Lib::current = nullptr; }
  std::shared_ptr<lumo::display::Preloader> wrap(const std::shared_ptr<lumo::display::DisplayObject>& shown) {
    auto wrapper = runtime::make<lumo::display::Preloader>(shown);
    wrapper->onComplete.add([this] {
      completions++;
      // Read inside the callback: "gone" means the display was removed before completion was
      // reported.
      onStageAtCompletion = display.sprite->get_parent() ? "on stage" : "gone";
    });
    return wrapper;
  }
};

TEST_F(PreloaderWrapper, ShowsTheDisplayPassesProgressAndEndsAtOnceWhenNotHeldBack) {
  auto wrapper = wrap(display.sprite);
  EXPECT_EQ(display.sprite->get_parent(), Lib::current);
  wrapper->update(3, 8);
  wrapper->start();
  EXPECT_EQ(display.seen, "addedToStage, progress 3/8, complete, unload, ");
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(onStageAtCompletion, "gone");
  wrapper->update(8, 8);  // forgotten: nothing more reaches it
  wrapper->start();
  EXPECT_EQ(display.seen, "addedToStage, progress 3/8, complete, unload, ");
  EXPECT_EQ(completions, 1);
}

TEST_F(PreloaderWrapper, AHeldBackCompleteWaitsForTheDisplaysUnload) {
  display.holdBack = true;
  auto wrapper = wrap(display.sprite);
  wrapper->start();
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(display.sprite->get_parent(), Lib::current);
  // The display ends itself; the preloader reacts to this event and sends no second unload.
  display.sprite->dispatchEvent(runtime::make<Event>(Event::UNLOAD));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(onStageAtCompletion, "gone");
  EXPECT_EQ(display.seen, "addedToStage, complete, unload, ");
}

TEST_F(PreloaderWrapper, ADisplayThatEndsFirstIsDroppedAndLoadingCompletesWithoutIt) {
  auto wrapper = wrap(display.sprite);
  display.sprite->dispatchEvent(runtime::make<Event>(Event::UNLOAD));
  EXPECT_FALSE(display.sprite->get_parent());
  EXPECT_EQ(completions, 0);
  // The dropped display gets no complete event; start goes straight to completion.
  wrapper->start();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(display.seen, "addedToStage, unload, ");
}

TEST_F(PreloaderWrapper, WithoutADisplayStartCompletesAtOnce) {
  auto wrapper = wrap(nullptr);
  EXPECT_EQ(Lib::current->get_numChildren(), 0);
  wrapper->update(1, 2);
  wrapper->start();
  EXPECT_EQ(completions, 1);
}

} // namespace
