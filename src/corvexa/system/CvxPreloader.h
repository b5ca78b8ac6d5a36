#pragma once
// The engine's start-up screen: a dark blue field with a progress bar, the version and percent,
// the logo with a glow, a light, dark corners and scan lines, drawn at half resolution into a
// buffer shown at twice its size.
#include <memory>

#include "corvexa/system/CvxBasePreloader.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/Sprite.h"
#include "lumo/text/TextField.h"

namespace corvexa::system {

class CvxPreloader : public CvxBasePreloader {
  friend runtime::Access;

protected:
  CvxPreloader() = default;

public:

  void create() override;
  void destroy() override;
  void update(double percent) override;

  // State below is read by tests and friends; not part of the interface.
  std::shared_ptr<lumo::display::Sprite> _buffer;   // everything below, scaled by 2
  std::shared_ptr<lumo::display::Bitmap> _bmpBar;   // 1 × 7, stretched
  std::shared_ptr<lumo::text::TextField> _text;     // version and percent
  std::shared_ptr<lumo::display::Sprite> _logo;
  std::shared_ptr<lumo::display::Sprite> _logoGlow;  // the logo again, screen-blended

private:
  std::shared_ptr<lumo::display::Sprite> makeLogo();
};

} // namespace corvexa::system
