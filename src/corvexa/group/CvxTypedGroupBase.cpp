#include "corvexa/group/CvxTypedGroupBase.h"

#include "runtime/Exception.h"

namespace corvexa::group {

std::shared_ptr<CvxTypedGroupBase> CvxTypedGroupBase::resolveGroup(const std::shared_ptr<CvxBasic>& object) {
  if (!object) return nullptr;
  if (object->corvexaType == CvxType::GROUP) return std::dynamic_pointer_cast<CvxTypedGroupBase>(object);
  if (object->corvexaType == CvxType::SPRITEGROUP)
    throw runtime::Exception(runtime::Dyn("CvxTypedGroup.resolveGroup: sprite groups are not available yet"));
  return nullptr;
}

} // namespace corvexa::group
