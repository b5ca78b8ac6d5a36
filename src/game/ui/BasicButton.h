#pragma once
// A sprite group around one sprite: fully opaque while the pointer is over it, 80 % otherwise,
// and calling its callback on a release of the left button over it.
#include <memory>

#include "corvexa/CvxSprite.h"
#include "corvexa/group/CvxTypedSpriteGroup.h"
#include "runtime/Callback.h"

namespace game::ui {

class BasicButton : public corvexa::group::CvxTypedSpriteGroup<corvexa::CvxSprite> {
  friend runtime::Access;

protected:
  BasicButton() = default;

public:
  using Callback = runtime::Callback<void()>;

  Callback callback;  // required
  std::shared_ptr<corvexa::CvxSprite> spr;

  void init(const std::shared_ptr<corvexa::CvxSprite>& spr, const Callback& callback);
  void update(double elapsed) override;
};

} // namespace game::ui
