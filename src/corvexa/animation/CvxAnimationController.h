#pragma once
// A sprite's named animations, its current animation and its current frame
// index. The index setter is the one road by which a frame reaches the sprite.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "corvexa/animation/CvxAnimation.h"
#include "corvexa/animation/CvxPrerotatedAnimation.h"
#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Array.h"
#include "runtime/Callback.h"
#include "runtime/Object.h"

namespace corvexa {
class CvxSprite;
}

namespace corvexa::animation {

class CvxAnimationController : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxAnimationController() = default;

public:
  using Name = std::optional<std::string>;
  // Animation name, position in the animation, frame index.
  using FrameCallback = runtime::Callback<void(Name, int32_t, int32_t)>;
  using FinishCallback = runtime::Callback<void(Name)>;
  using AnimationMap = std::map<std::string, std::shared_ptr<CvxAnimation>>;
  FrameCallback callback;          // after every frame index the sprite's frames accept
  FinishCallback finishCallback;   // when an animation finishes

  void init(const std::shared_ptr<CvxSprite>& sprite);

  // Frame indices past the sprite's frames are dropped from a copy; an empty list adds nothing.
  void add(const std::string& name, runtime::Array<int32_t> frames, double frameRate = 30, bool looped = true,
           bool flipX = false, bool flipY = false);
  // No name stops and forgets the current animation; an unknown name changes nothing.
  void play(Name name, bool force = false, bool reversed = false, int32_t frame = 0);
  void update(double elapsed);  // without a current animation the pre-rotated one takes the sprite's angle

  int32_t get_frameIndex() const { return frameIndex; }
  // Shows frame index mod the sprite's frame count; nothing without frames.
  int32_t set_frameIndex(int32_t value);
  Name get_name() const;

  void clearAnimations();
  void clearPrerotated();
  void destroyAnimations();
  void destroy() override;

  // State below is read by tests and friends; not part of the interface.
  // The two read by every update and draw come first, on the object's first cache line.
  std::shared_ptr<CvxAnimation> _curAnim;
  std::shared_ptr<CvxPrerotatedAnimation> _prerotated;  // follows the sprite's angle while no animation plays
  std::weak_ptr<CvxSprite> _sprite;  // the sprite owns its controller
  std::shared_ptr<AnimationMap> _animations;

private:
  int32_t frameIndex = -1;
};

} // namespace corvexa::animation
