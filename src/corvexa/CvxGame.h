#pragma once
// The game object: a display sprite on the stage that runs the frame loop.
// Every frame it measures the time since the last one, runs as many
// fixed-length update steps as that time allows (or one variable step), then
// draws once. It switches states at step boundaries, resets the game, fits it
// to the window and pauses while the window has no focus.
#include <cstdint>
#include <memory>

#include "lumo/display/Sprite.h"
#include "lumo/events/Event.h"
#include "runtime/Array.h"
#include "runtime/Callback.h"
#include "runtime/ClassRegistry.h"

namespace corvexa {

class CvxState;
namespace system::ui {
class CvxFocusLostScreen;
class CvxSoundTray;
}

class CvxGame : public lumo::display::Sprite {
  friend runtime::Access;

protected:
  CvxGame() = default;

public:
  using FilterList = runtime::Array<std::shared_ptr<runtime::Object>>;

  int32_t focusLostFramerate = 10;  // stage frame rate while paused for lost focus
  std::shared_ptr<system::ui::CvxSoundTray> soundTray;
  int32_t ticks = 0;  // milliseconds since the start, read at the start of the frame
  bool filtersEnabled = true;
  runtime::Callback<int32_t()> getTimer;      // the frame loop's only clock; lumo::Lib::getTimer by default

  // Rates of 0 or less are refused: they would stop every step (update) or every frame (draw).
  void init(int32_t gameWidth = 0, int32_t gameHeight = 0, runtime::ClassValue initialState = nullptr,
            double zoom = 1.0, int32_t updateFramerate = 60, int32_t drawFramerate = 60, bool skipSplash = false,
            bool startFullscreen = false);

  void create(lumo::events::Event& event);        // on "addedToStage": starts the game
  void onEnterFrame(lumo::events::Event& event);  // one frame: steps, then a draw
  void step();
  void update();
  void updateElapsed();
  void updateInput();
  void draw();
  void switchState();
  void gameStart();
  void onResize(lumo::events::Event& event);
  void resizeGame(int32_t width, int32_t height);
  void onFocusLost(lumo::events::Event& event);
  void onFocus(lumo::events::Event& event);

  // State below is read by tests and friends; not part of the interface.
  bool _gameJustStarted = false;  // the next switch dispatches the game-start signals
  runtime::ClassValue _initialState = nullptr;
  std::shared_ptr<CvxState> _state;  // the current state
  int32_t _total = 0;                // ticks of the previous frame
  int32_t _startTime = 0;
  double _accumulator = 0;  // milliseconds not yet consumed by steps
  double _elapsedMS = 0;    // since the previous frame
  double _stepMS = 0;
  double _stepSeconds = 0;
  double _maxAccumulation = 0;  // cap of _accumulator
  bool _lostFocus = false;
  std::shared_ptr<FilterList> _filters;
  std::shared_ptr<system::ui::CvxFocusLostScreen> _focusLostScreen;
  std::shared_ptr<lumo::display::Sprite> _inputContainer;  // holds the mouse cursor; the cameras go below it
  runtime::ClassValue _customSoundTray = nullptr;        // CvxSoundTray or a subclass
  runtime::ClassValue _customFocusLostScreen = nullptr;  // CvxFocusLostScreen or a subclass
  bool _skipSplash = false;
  bool _startFullscreen = false;
  std::shared_ptr<CvxState> _requestedState;  // a switch is pending while it is not _state
  bool _resetGame = false;                    // a game reset at the start of the next step

private:
  void resetGame();  // signals around CvxG::reset; asks for the first state
};

} // namespace corvexa
