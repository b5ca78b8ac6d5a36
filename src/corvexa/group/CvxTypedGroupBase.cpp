/*
 * Finds the group behind a basic object, using its kind tag to pick the cast. A null object,
 * another tag or a failed cast gives null.
 */
#include "corvexa/group/CvxTypedGroupBase.h"

#include "corvexa/group/ICvxSpriteGroup.h"

namespace corvexa::group {

std::shared_ptr<CvxTypedGroupBase> CvxTypedGroupBase::resolveGroup(const std::shared_ptr<CvxBasic>& object) {
  if (!object) return nullptr;
  if (object->corvexaType == CvxType::GROUP) return std::dynamic_pointer_cast<CvxTypedGroupBase>(object);
  if (object->corvexaType == CvxType::SPRITEGROUP) {
    auto* spriteGroup = dynamic_cast<const ICvxSpriteGroup*>(object.get());
    return spriteGroup ? spriteGroup->innerGroup() : nullptr;
  }
  return nullptr;
}

} // namespace corvexa::group
