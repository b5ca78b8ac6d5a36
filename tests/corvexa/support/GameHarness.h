#pragma once
// A stage without a window, driven by hand: a fake millisecond clock, frames
// at chosen times and the window events "activate", "deactivate" and
// "resize". It starts every game from fresh engine statics and an empty save
// folder, and takes the game down again when it goes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "kiln/Clock.h"
#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/display/StageWindow.h"
#include "platform/support/TemporaryStorage.h"
#include "runtime/Make.h"

namespace corvexa::test {

// A window that only answers what the engine reads of it.
class FakeStageWindow : public lumo::display::StageWindow {
public:
  std::optional<std::string> contextType;  // none: the context has no "type"
  int32_t fullscreenRequests = 0;

  void _setFullscreen(bool fullscreen) override { fullscreenRequests++; }
  runtime::Dyn get_context() const override;
};

class GameHarness {
public:
  // The stage's size and the render-context type its window reports (none: no window at all).
  // The game's own window is an OpenGL one, so the cameras batch quads.
  explicit GameHarness(int32_t stageWidth = 960, int32_t stageHeight = 540,
                       std::optional<std::string> contextType = std::string("opengl"));
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  test_support::TemporaryStorage storage;  // the save file's folder, fresh for each game
  kiln::ManualClock clock{0};
  std::shared_ptr<lumo::display::Stage> stage;
  std::shared_ptr<FakeStageWindow> window;  // null without a context type
  std::shared_ptr<CvxGame> game;

  // Makes the game object (its constructor runs CvxG::init) without starting it.
  template <class... Args>
  std::shared_ptr<CvxGame> make(Args&&... args) {
    game = runtime::make<CvxGame>(std::forward<Args>(args)...);
    return game;
  }
  // Puts the game on the stage, which starts it, at the clock's current time, then
  // switches to the system cursor as the game does.
  void addToStage();
  // make, then addToStage.
  template <class... Args>
  std::shared_ptr<CvxGame> start(Args&&... args) {
    make(std::forward<Args>(args)...);
    addToStage();
    return game;
  }

  void frameAt(int32_t ms);  // the clock reads ms, then the stage sends "enterFrame"
  void activate();
  void deactivate();
  void resize(int32_t width, int32_t height);
};

} // namespace corvexa::test
