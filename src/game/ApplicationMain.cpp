/*
 * Starts the program in one chain: main registers create and calls it, create has setUp wire the
 * application, window and preloaders, and exec then runs the event loop. Loading progress and
 * completion pass from the application's preloader to the display preloader, whose own completion
 * calls start to put the game on the stage.
 */
#include "game/ApplicationMain.h"

#include "corvexa/system/CvxPreloader.h"
#include "game/DocumentClass.h"
#include "game/Main.h"
#include "game/ManifestResources.h"
#include "kiln/app/WindowAttributes.h"
#include "kiln/system/System.h"
#include "lumo/display/Application.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Preloader.h"
#include "lumo/display/Stage.h"
#include "lumo/events/Event.h"
#include "lumo/events/FullScreenEvent.h"
#include "runtime/Make.h"

namespace game {

using runtime::Dyn;

void ApplicationMain::main() {
  // Has to come before create, which ends the process and does not return.
  kiln::system::System::_registerEntryPoint("Ozmira", &ApplicationMain::create);
  create(nullptr);
}

Dyn ApplicationMain::windowAttributes() { return kiln::app::WindowAttributes::defaults(); }

ApplicationMain::Setup ApplicationMain::setUp(const Dyn& config) {
  auto app = runtime::make<lumo::display::Application>();
  // Comes before the preload lists are read further down.
  ManifestResources::init(config);

  app->meta.set("build", "5");
  app->meta.set("company", "Nuvrel");
  app->meta.set("file", "Ozmira");
  app->meta.set("name", "Ozmira");
  app->meta.set("packageName", "org.example.ozmira");
  app->meta.set("version", "1.1.0");

  const Dyn attributes = windowAttributes();
  // With a window already there, configuration and arguments are left out of the attributes, yet
  // createWindow still gets them.
  if (!app->window) {
    if (!config.isNull()) kiln::app::WindowAttributes::applyConfiguration(attributes, config);
    const std::string drawRate = std::to_string(Main::FRAME_RATE);
    kiln::app::WindowAttributes::applyArguments(
        attributes, kiln::system::System::arguments(),
        {{"frameRate", "the game sets the frame rate to its draw rate (" + drawRate + ")"}});
  }
  app->createWindow(attributes);

  auto preloader = runtime::make<lumo::display::Preloader>(runtime::make<corvexa::system::CvxPreloader>());
  // The handlers capture weak pointers: strong ones would close a cycle from the application
  // through the display preloader and back. A handler whose target is gone does nothing.
  std::weak_ptr<lumo::display::Preloader> display = preloader;
  app->preloader->onProgress.add([display](int32_t loaded, int32_t total) {
    if (auto shown = display.lock()) shown->update(loaded, total);
  });
  app->preloader->onComplete.add([display] {
    if (auto shown = display.lock()) shown->start();
  });
  std::weak_ptr<lumo::display::Application> application = app;
  preloader->onComplete.add([application] {
    if (auto running = application.lock()) start(running->stage());
  });

  // A missing list counts as an empty one, here and for the names below.
  for (const auto& library : ManifestResources::preloadLibraries.value_or(std::vector<std::shared_ptr<kiln::utils::AssetLibrary>>{}))
    app->preloader->addLibrary(library);
  for (const auto& name : ManifestResources::preloadLibraryNames.value_or(std::vector<std::string>{}))
    app->preloader->addLibraryName(name);
  // Loading starts in the loop, after the preloader's first frame has gone to the window.
  app->preloader->load();
  return {app, preloader};
}

void ApplicationMain::create(const Dyn& config) {
  Setup setup = setUp(config);
  // setup stays in scope during the loop and so keeps both objects alive for the weak handlers.
  const int32_t code = setup.application->exec();
  kiln::system::System::exit(code);
}

void ApplicationMain::start(const std::shared_ptr<lumo::display::Stage>& stage) {
  // The cast gives null for a child that is no container; a new MovieClip is then added to hold
  // the game.
  auto container = std::dynamic_pointer_cast<lumo::display::DisplayObjectContainer>(stage->getChildAt(0));
  if (!container) {
    container = runtime::make<lumo::display::MovieClip>();
    stage->addChild(container);
  }
  runtime::make<DocumentClass>(container);
  // Sent after the game object is made, so that listeners it has added by then receive it; the
  // full-screen event below follows the same order.
  stage->dispatchEvent(runtime::make<lumo::events::Event>("resize", false, false));
  const auto& window = stage->get_window();
  if (window && window->get_fullscreen())
    stage->dispatchEvent(
        runtime::make<lumo::events::FullScreenEvent>(lumo::events::FullScreenEvent::FULL_SCREEN, false, false, true, true));
}

} // namespace game
