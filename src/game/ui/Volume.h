#pragma once
// The volume slider with a mute toggle: an icon that mutes and unmutes all sound, a white track
// and a white square ball that marks the volume and follows the pointer while the left button is
// held on the track. It drives the engine's volume and mute flag and keeps the player's choice in
// the save slot as the hot keys do, written when the click or drag ends. It starts from the
// saved volume when there is one (0.5 otherwise); its ball and icon show the engine's volume and
// mute flag, also when a hot key or the saved settings changed them.
#include <memory>

#include "corvexa/CvxSprite.h"
#include "corvexa/group/CvxTypedSpriteGroup.h"
#include "game/ui/ToggleButton.h"

namespace game::ui {

class Volume : public corvexa::group::CvxTypedSpriteGroup<corvexa::CvxSprite> {
  friend runtime::Access;

protected:
  Volume() = default;

public:
  static constexpr const char* IMAGE = "assets/images/volume.png";  // frame 0 sound on, 1 muted
  static constexpr double FIRST_VOLUME = 0.5;  // without a saved volume

  std::shared_ptr<ToggleButton> icon;
  std::shared_ptr<corvexa::CvxSprite> track;
  std::shared_ptr<corvexa::CvxSprite> ball;

  // Top-left corner, width and height; the width must exceed ceil(height + 40), the icon's share.
  void init(double x, double y, double width, double height);

  // The ball's centre to value's point of the track (not clamped until the next update, which
  // puts it where the engine's volume is); the engine's volume to value.
  void setVolume(double value);
  void onMuteToggle(bool checked);
  void update(double elapsed) override;

  // The saved volume, as the engine read it at start (its fallback for one that is no number), or
  // FIRST_VOLUME when none was saved.
  static double startVolume();

private:
  void placeBall(double value);  // its centre to value's point of the track
  void followPointer();          // the volume from a held pointer within the track's hitbox

  bool dragged = false;  // the held button has set the volume: saved when it is released
};

} // namespace game::ui
