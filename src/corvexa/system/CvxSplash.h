#pragma once
// The engine's start-up splash: the logo drawn in five coloured parts over black, the engine's
// name taking on each part's colour, a jingle, a fade, then the state in nextState.
#include <cstdint>
#include <memory>
#include <vector>

#include "corvexa/CvxState.h"
#include "corvexa/tweens/CvxTween.h"
#include "corvexa/util/CvxTimer.h"
#include "lumo/display/Graphics.h"
#include "lumo/display/Sprite.h"
#include "lumo/text/TextField.h"
#include "runtime/ClassRegistry.h"

namespace corvexa::system {

class CvxSplash : public CvxState {
  friend runtime::Access;

protected:
  CvxSplash() = default;

public:
  static inline runtime::ClassValue nextState;  // the state that follows the splash
  static inline bool muted = false;                        // true: no jingle
  std::vector<void (CvxSplash::*)()> _functions;

  void destroy() override;  // the stage children stay: onComplete takes them away
  void create() override;
  void onResize(int32_t width, int32_t height) override;

  void timerCallback(const util::CvxTimer::Ptr& timer);
  void drawGreen();
  void drawYellow();
  void drawRed();
  void drawBlue();
  void drawLightBlue();
  void onComplete(const tweens::CvxTween::Ptr& tween);

  // State below is read by tests and friends; not part of the interface.
  std::shared_ptr<lumo::display::Sprite> _sprite;  // the logo, on the stage
  std::shared_ptr<lumo::display::Graphics> _gfx;
  std::shared_ptr<lumo::text::TextField> _text;    // the caption, on the stage above the logo
  std::vector<double> _times;                      // seconds after create at which each part shows
  std::vector<uint32_t> _colors;
  int32_t _curPart = 0;  // the next part to show
  uint32_t _cachedBgColor = 0;
  bool _cachedTimestep = false;
  bool _cachedAutoPause = false;

private:
  void drawPart(int32_t part);
  void playJingle();
};

} // namespace corvexa::system
