#pragma once
// What the member-type-free group code (resolveGroup, the quad tree) needs of
// a sprite group of any child type: the inner group holding its children.
#include <memory>

namespace corvexa::group {

class CvxTypedGroupBase;

class ICvxSpriteGroup {
public:
  virtual ~ICvxSpriteGroup() = default;
  virtual std::shared_ptr<CvxTypedGroupBase> innerGroup() const = 0;  // null once destroyed
};

} // namespace corvexa::group
