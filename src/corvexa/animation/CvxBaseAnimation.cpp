/*
 * Stores an animation's name, last index and weak link to its controller. The index is recorded
 * first and forwarded only for the current animation, so the others change without touching the
 * sprite.
 */
#include "corvexa/animation/CvxBaseAnimation.h"

#include "corvexa/animation/CvxAnimationController.h"

namespace corvexa::animation {

void CvxBaseAnimation::init(const std::shared_ptr<CvxAnimationController>& parent, std::optional<std::string> name) {
  Object::init();
  this->parent = parent;
  this->name = std::move(name);
}

int32_t CvxBaseAnimation::set_curIndex(int32_t value) {
  curIndex = value;
  if (auto controller = parent.lock(); controller && controller->_curAnim.get() == this)
    controller->set_frameIndex(value);
  return value;
}

void CvxBaseAnimation::destroy() {
  parent.reset();
  name = std::nullopt;
}

} // namespace corvexa::animation
