#pragma once
// What the shell puts on the stage: it joins its container first, so the game object it makes
// starts on the stage at once.
#include <memory>

#include "game/Main.h"
#include "lumo/display/DisplayObjectContainer.h"

namespace game {

class DocumentClass : public Main {
  friend runtime::Access;

protected:
  DocumentClass() = default;

public:
  void init(const std::shared_ptr<lumo::display::DisplayObjectContainer>& container);
};

} // namespace game
