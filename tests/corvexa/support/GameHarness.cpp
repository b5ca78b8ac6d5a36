#include "corvexa/support/GameHarness.h"
#include "corvexa/input/mouse/CvxMouse.h"
#include "resources/EmbeddedResources.h"

namespace corvexa::test {

runtime::Dyn FakeStageWindow::get_context() const {
  runtime::Dyn context = runtime::Dyn::record();
  if (contextType) context.setField("type", *contextType);
  return context;
}

GameHarness::GameHarness(int32_t stageWidth, int32_t stageHeight, std::optional<std::string> contextType) {
  resources::registerEmbeddedResources();  // as the program does first: the engine's cursor and pictures
  CvxG::initStatics();
  CvxG::resetStatics();
  stage = runtime::make<lumo::display::Stage>(stageWidth, stageHeight);
  if (contextType) {
    window = runtime::make<FakeStageWindow>();
    window->contextType = contextType;
    stage->_setWindow(window);
  }
  lumo::Lib::current = runtime::make<lumo::display::MovieClip>();
  stage->addChild(lumo::Lib::current);
}

GameHarness::~GameHarness() {
  if (game) lumo::Lib::current->removeChild(game);
  game = nullptr;
  CvxG::resetStatics();
  stage->removeChild(lumo::Lib::current);
  lumo::Lib::current = nullptr;
  stage = nullptr;
}

void GameHarness::addToStage() {
  lumo::Lib::current->addChild(game);
  // As the game's entry does right after adding it: the system cursor, so no
  // engine cursor shows in the pictures.
  CvxG::get_mouse()->set_useSystemCursor(true);
}

void GameHarness::frameAt(int32_t ms) {
  clock.set(ms);
  stage->_dispatchFrame();
}

void GameHarness::activate() { stage->_setFocus(true); }
void GameHarness::deactivate() { stage->_setFocus(false); }
void GameHarness::resize(int32_t width, int32_t height) { stage->_resize(width, height); }

} // namespace corvexa::test
