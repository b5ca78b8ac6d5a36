#pragma once
// The volume overlay: a translucent box at the top of the window with a caption and ten
// bars, as many lit as the volume has tenths. It stays one second, then
// slides up out of view, and keeps the volume and mute flag in the save slot
// once it is gone. The game object advances it on every frame while it
// is active, also while the game is paused.
#include <memory>

#include "lumo/display/Bitmap.h"
#include "lumo/display/Sprite.h"
#include "runtime/Array.h"

namespace corvexa::system {
class CvxSound;
}

namespace corvexa::system::ui {

class CvxSoundTray : public lumo::display::Sprite {
  friend runtime::Access;

protected:
  CvxSoundTray() = default;

public:
  bool active = false;  // showing or sliding out

  void init();

  void screenCenter();                // scaled and centred horizontally on the stage
  void show(bool silent = false);     // at the top, lit for the current volume
  void update(double elapsedMS);      // counts the stay down, then slides up and hides

private:
  void beep();  // the engine's beep, when the assets hold it

  double _timer = 0;  // seconds it still stays in place
  runtime::Array<std::shared_ptr<lumo::display::Bitmap>> _bars;  // shortest first
  int32_t _width = 80;  // of the background, unscaled
  double _defaultScale = 2.0;
  std::shared_ptr<system::CvxSound> _beep;  // reused by every show
};

} // namespace corvexa::system::ui
