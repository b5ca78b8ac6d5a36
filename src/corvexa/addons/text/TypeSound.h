#pragma once
// The typewriter's built-in click: a platform sound decoded from its embedded resource.
#include "lumo/media/Sound.h"

namespace corvexa::addons::text {

class TypeSound : public lumo::media::Sound {
  friend runtime::Access;

protected:
  TypeSound() = default;

public:
  static constexpr const char* resourceName = "__ASSET__:sound_corvexa_addons_text_TypeSound";

  void init();  // a missing resource leaves a silent sound, with one warning
};

} // namespace corvexa::addons::text
