/*
 * Readies the mover tool for its window. The brain goes to the base class first because
 * registering the cursor reads it back, and the name precedes the button and cursor, which both
 * use it.
 */
#include "corvexa/system/debug/interaction/tools/Mover.h"

#include "corvexa/system/debug/DebugGraphics.h"
#include "corvexa/system/debug/interaction/Interaction.h"

namespace corvexa::system::debug::interaction::tools {

std::shared_ptr<Tool> Mover::init(const std::shared_ptr<Interaction>& brain) {
  Tool::init(brain);
  _lastCursorPosition = runtime::make<math::CvxPoint>(brain->corvexaPointer->x, brain->corvexaPointer->y);
  _name = "Mover";
  _shortcut = "Shift";  // before the button, so that its tooltip carries it
  setButton<GraphicMoverTool>();
  setCursor(runtime::make<GraphicMoverTool>(0, 0));
  return sharedAs<Tool>();
}

} // namespace corvexa::system::debug::interaction::tools
