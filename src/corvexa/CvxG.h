#pragma once
// The engine's global access point: class-wide values only, never instantiated.
#include <memory>

namespace corvexa::math {
class CvxRandom;
}
namespace corvexa::system::frontEnds {
class SignalFrontEnd;
}

namespace corvexa {

class CvxG {
public:
  CvxG() = delete;

  static inline std::shared_ptr<math::CvxRandom> random;  // re-seeded at every game reset
  static inline std::shared_ptr<system::frontEnds::SignalFrontEnd> signals;  // for the whole run

  // Gives the statics their first values in their fixed order; start-up calls
  // it once before any game code, later calls do nothing.
  static void initStatics();
};

} // namespace corvexa
