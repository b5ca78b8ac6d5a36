#pragma once
// What code that does not know a group's member type sees of it: its slots
// as basic objects. Every CvxTypedGroup<T> is one.
#include <cstdint>
#include <memory>

#include "corvexa/CvxBasic.h"

namespace corvexa::group {

class CvxTypedGroupBase : public CvxBasic {
  friend runtime::Access;

protected:
  CvxTypedGroupBase() = default;

public:
  int32_t length = 0;  // slots the group visits, null slots included

  virtual std::shared_ptr<CvxBasic> memberAt(int32_t slot) const = 0;  // null for a null slot or past the end
  // remove for a member known only as an engine object; null when it is not one of the members' kind.
  virtual std::shared_ptr<CvxBasic> removeBasic(const std::shared_ptr<CvxBasic>& object, bool splice = false) = 0;

  // The group behind an object by its kind tag: a group itself, a sprite
  // group's inner group, null for anything else.
  static std::shared_ptr<CvxTypedGroupBase> resolveGroup(const std::shared_ptr<CvxBasic>& object);
};

} // namespace corvexa::group
