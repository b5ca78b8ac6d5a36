/*
 * Picks which named animation drives the sprite and carries frame indices to it. play makes an
 * animation current and starts it; update then advances it, and its steps come back through
 * set_frameIndex, which sets the sprite's frame and fires the callback. The animation map exists
 * from init to destroy, a clear merely swaps in an empty one, and add and play do nothing without
 * it.
 */
#include "corvexa/animation/CvxAnimationController.h"

#include "corvexa/CvxSprite.h"
#include "corvexa/graphics/frames/CvxFramesCollection.h"
#include "runtime/Make.h"

namespace corvexa::animation {

void CvxAnimationController::init(const std::shared_ptr<CvxSprite>& sprite) {
  Object::init();
  _sprite = sprite;
  _animations = std::make_shared<AnimationMap>();
}

void CvxAnimationController::add(const std::string& name, runtime::Array<int32_t> frames, double frameRate,
                                 bool looped, bool flipX, bool flipY) {
  auto sprite = _sprite.lock();
  const int32_t numFrames = sprite ? sprite->numFrames : 0;
  // Runs backwards because splice shifts the later entries down.
  for (int32_t i = frames.length() - 1; i >= 0; i--)
    if (frames[i] >= numFrames) frames.splice(i, 1);
  if (frames.empty() || !_animations) return;
  (*_animations)[name] = runtime::make<CvxAnimation>(sharedAs<CvxAnimationController>(), name, std::move(frames),
                                                     frameRate, looped, flipX, flipY);
}

void CvxAnimationController::play(Name name, bool force, bool reversed, int32_t frame) {
  if (!name) {
    if (_curAnim) _curAnim->stop();
    _curAnim = nullptr;
    return;
  }
  if (!_animations) return;
  auto found = _animations->find(*name);
  if (found == _animations->end()) return;
  bool oldFlipX = false;
  bool oldFlipY = false;
  // The old flips stay false when the same animation is replayed, so a flipped one marks the
  // sprite dirty again.
  if (_curAnim && _curAnim->name != name) {
    oldFlipX = _curAnim->flipX;
    oldFlipY = _curAnim->flipY;
    _curAnim->stop();
  }
  // This copy keeps the animation alive if a callback fired by play clears the map.
  std::shared_ptr<CvxAnimation> animation = found->second;
  // Must precede play: an animation's index reaches the sprite only while it is the current one.
  _curAnim = animation;
  animation->play(force, reversed, frame);
  if (oldFlipX != animation->flipX || oldFlipY != animation->flipY)
    if (auto sprite = _sprite.lock()) sprite->dirty = true;
}

void CvxAnimationController::update(double elapsed) {
  if (_curAnim) {
    _curAnim->update(elapsed);
  } else if (_prerotated) {
    if (auto sprite = _sprite.lock()) _prerotated->set_angle(sprite->get_angle());
  }
}

int32_t CvxAnimationController::set_frameIndex(int32_t value) {
  auto sprite = _sprite.lock();
  if (!sprite || !sprite->get_frames() || sprite->numFrames <= 0) return frameIndex;
  // With 4 frames, 6 becomes 2 and -1 stays -1.
  const int32_t index = value % sprite->numFrames;  // keeps the sign of value
  const auto& frameList = sprite->get_frames()->frames;
  sprite->set_frame(frameList ? frameList->get(index) : nullptr);
  frameIndex = index;
  if (callback) callback(_curAnim ? _curAnim->name : std::nullopt, _curAnim ? _curAnim->get_curFrame() : index, index);
  return frameIndex;
}

CvxAnimationController::Name CvxAnimationController::get_name() const {
  return _curAnim ? _curAnim->name : std::nullopt;
}

void CvxAnimationController::clearAnimations() {
  if (_animations) {
    // The copy keeps the animations alive and the loop valid even if the map changes meanwhile.
    AnimationMap animations = *_animations;
    for (auto& [name, animation] : animations)
      if (animation) animation->destroy();
  }
  _animations = std::make_shared<AnimationMap>();
  _curAnim = nullptr;
}

void CvxAnimationController::clearPrerotated() {
  if (_prerotated) _prerotated->destroy();
  _prerotated = nullptr;
}

void CvxAnimationController::destroyAnimations() {
  clearAnimations();
  clearPrerotated();
}

void CvxAnimationController::destroy() {
  destroyAnimations();
  _animations = nullptr;
  callback = nullptr;
  _sprite.reset();
}

} // namespace corvexa::animation
