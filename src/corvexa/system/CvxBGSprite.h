#pragma once
// A sub-state's background with the tile render method: one white pixel,
// coloured by the sub-state, stretched over the whole view of every camera.
#include "corvexa/CvxSprite.h"

namespace corvexa::system {

class CvxBGSprite : public CvxSprite {
  friend runtime::Access;

protected:
  CvxBGSprite() = default;

public:
  void init();

  void draw() override;  // the pixel over each visible camera's view
};

} // namespace corvexa::system
