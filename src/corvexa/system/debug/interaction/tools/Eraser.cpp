/*
 * A one-shot tool that kills the selected objects as soon as it is activated, then switches itself
 * off. With Shift held it also takes them out of the game state's group tree.
 */
#include "corvexa/system/debug/interaction/tools/Eraser.h"

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/CvxState.h"
#include "corvexa/system/debug/interaction/Interaction.h"

namespace corvexa::system::debug::interaction::tools {

namespace {
constexpr int32_t SHIFT = 16;
}

std::shared_ptr<Tool> Eraser::init(const std::shared_ptr<Interaction>& brain) {
  Tool::init(brain);
  _name = "Eraser";
  return sharedAs<Tool>();
}

void Eraser::activate() {
  auto owner = brain();
  doDeletion(owner->keyPressed(SHIFT));
  owner->setActiveTool(nullptr);
}

void Eraser::doDeletion(bool remove) {
  auto items = brain()->selectedItems;
  if (!items) return;
  findAndDelete(items, remove);
  // Emptied once the loop is done, so the selection does not keep the killed objects.
  items->clear();
}

void Eraser::findAndDelete(const std::shared_ptr<group::CvxTypedGroup<CvxObject>>& items, bool remove) {
  for (int32_t i = 0; i < items->length; i++) {
    std::shared_ptr<CvxBasic> member = items->memberAt(i);
    // Groups in the selection are skipped; killing applies to single objects.
    if (!member || std::dynamic_pointer_cast<group::CvxTypedGroupBase>(member)) continue;
    member->kill();
    if (remove) removeFromMemory(member, CvxG::game ? CvxG::game->_state : nullptr);
  }
}

// Searches nested groups depth first and does not stop at a match, since an object may sit in
// several groups. A null parent, as without a game, ends it.
void Eraser::removeFromMemory(const std::shared_ptr<CvxBasic>& item, const std::shared_ptr<group::CvxTypedGroupBase>& parent) {
  if (!parent) return;
  for (int32_t i = 0; i < parent->length; i++) {
    std::shared_ptr<CvxBasic> member = parent->memberAt(i);
    if (!member) continue;
    if (auto inner = std::dynamic_pointer_cast<group::CvxTypedGroupBase>(member)) removeFromMemory(item, inner);
    else if (member == item) parent->removeBasic(item);
  }
}

} // namespace corvexa::system::debug::interaction::tools
