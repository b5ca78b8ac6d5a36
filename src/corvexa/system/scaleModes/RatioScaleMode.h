#pragma once
// Keeps the game's aspect ratio: the whole game with bars (the default), or
// the whole window filled and the overflow cut off.
#include "corvexa/system/scaleModes/BaseScaleMode.h"

namespace corvexa::system::scaleModes {

class RatioScaleMode : public BaseScaleMode {
  friend runtime::Access;

protected:
  RatioScaleMode() = default;

public:
  bool fillScreen = false;

  void init(bool fillScreen = false);

  void updateGameSize(int32_t width, int32_t height) override;
};

} // namespace corvexa::system::scaleModes
