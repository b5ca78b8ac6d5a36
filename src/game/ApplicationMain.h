#pragma once
// The program's entry: builds the application with the game's fixed meta data and window,
// loads the assets behind the engine's preloader, and puts the game on the stage once both
// the loading and the preloader's display have finished.
#include <memory>

#include "runtime/Dyn.h"

namespace lumo::display {
class Application;
class Preloader;
class Stage;
} // namespace lumo::display

namespace game {

class ApplicationMain {
public:
  ApplicationMain() = delete;

  static void main();
  // Runs the program and ends the process with the event loop's exit code.
  [[noreturn]] static void create(const runtime::Dyn& config);
  static void start(const std::shared_ptr<lumo::display::Stage>& stage);

  // The window attributes of a normal start, with the render context as "context".
  static runtime::Dyn windowAttributes();
  // Everything create does before the event loop runs; answers the application and the
  // display preloader, whose completion starts the game.
  struct Setup {
    std::shared_ptr<lumo::display::Application> application;
    std::shared_ptr<lumo::display::Preloader> preloader;
  };
  static Setup setUp(const runtime::Dyn& config);
};

} // namespace game
