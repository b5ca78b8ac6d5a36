#pragma once
// What every animation of a sprite has: its controller, its name and the frame
// index it last showed, which reaches the sprite while it is the current one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Object.h"

namespace corvexa::animation {

class CvxAnimationController;

class CvxBaseAnimation : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxBaseAnimation() = default;

public:
  std::weak_ptr<CvxAnimationController> parent;  // the controller owns its animations
  std::optional<std::string> name;               // none after destroy

  void init(const std::shared_ptr<CvxAnimationController>& parent, std::optional<std::string> name);

  int32_t get_curIndex() const { return curIndex; }
  // The current animation hands the index on to the controller's frameIndex.
  virtual int32_t set_curIndex(int32_t value);
  void destroy() override;

protected:
  int32_t curIndex = 0;  // an index into the sprite's frame collection
};

} // namespace corvexa::animation
