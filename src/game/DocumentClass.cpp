/*
 * Joins the container, lets Main::init build the game there, and only then dispatches
 * "addedToStage" on itself.
 */
#include "game/DocumentClass.h"

#include "lumo/events/Event.h"
#include "runtime/Make.h"

namespace game {

void DocumentClass::init(const std::shared_ptr<lumo::display::DisplayObjectContainer>& container) {
  container->addChild(sharedAs<DocumentClass>());
  Main::init();
  dispatchEvent(runtime::make<lumo::events::Event>("addedToStage", false, false));
}

} // namespace game
