#pragma once
// A sprite; there is no timeline.
#include "lumo/display/Sprite.h"

namespace lumo::display {

// What the application's root has loaded. The program is not streamed, so nothing is counted.
struct LoaderInfo {
  double bytesLoaded = 0;
  double bytesTotal = 0;
};

class MovieClip : public Sprite {
  friend runtime::Access;

protected:
  MovieClip() = default;

public:
  LoaderInfo loaderInfo;
};

} // namespace lumo::display
