#pragma once
// Moves an object along a list of nodes at a constant speed by writing its
// velocity each step, optionally turning it to face the way it goes, and
// tells when an end of the path is reached. The object's update advances the
// path it holds while the path is active.
#include <cstdint>
#include <memory>
#include <optional>

#include "corvexa/math/CvxPoint.h"
#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Array.h"
#include "runtime/Callback.h"
#include "runtime/Object.h"

namespace corvexa {
class CvxObject;
}

namespace corvexa::util {

class CvxPath : public runtime::Object, public ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxPath() = default;

public:
  using Point = math::CvxPoint::Ptr;
  using Nodes = std::shared_ptr<runtime::Array<Point>>;
  using Callback = runtime::Callback<void(const std::shared_ptr<CvxPath>&)>;

  // Bits of _mode; the first end bit that matches, in this order, decides.
  static constexpr int32_t FORWARD = 0x000000;          // stop at the last node
  static constexpr int32_t BACKWARD = 0x000001;         // stop when stepping below the first
  static constexpr int32_t LOOP_FORWARD = 0x000010;     // after the last node, node 0
  static constexpr int32_t LOOP_BACKWARD = 0x000100;    // before node 0, the last node
  static constexpr int32_t BACK_AND_FORTH = 0x001000;   // turn round at either end
  static constexpr int32_t HORIZONTAL_ONLY = 0x010000;  // snap, distance and steering use x only
  static constexpr int32_t VERTICAL_ONLY = 0x100000;    // snap and distance use y only
  double speed = 0;         // pixels per second along the path
  double angle = 0;         // direction of travel in degrees, from calculateVelocity
  bool autoCenter = true;   // the object's centre, not its corner, follows the nodes
  bool active = false;      // the object's update advances the path only while true
  Callback onComplete;      // each time an end is reached
  int32_t nodeIndex = 0;    // the node the object heads for
  bool finished = false;    // a non-looping path reached its end
  std::weak_ptr<CvxObject> object;  // the object moved; it owns the path

  void init(const Nodes& nodes = nullptr);

  void update(double elapsed);
  Point advancePath(bool snap = true);  // on to the next node, which it returns (null past the ends)
  void calculateVelocity(const Point& node, bool horizontalOnly, bool verticalOnly);
  void onEnd();  // finished, inactive, the object's immovable flag given back
  std::shared_ptr<CvxPath> cancel();  // onEnd, and the object stops
  void destroy() override;  // the nodes go back to their pool

  // State below is read by tests and friends; not part of the interface.
  static const Point& _point();  // scratch: the object's current position

  Nodes _nodes;             // the given points themselves, in a list of the path's own
  int32_t _mode = FORWARD;
  int32_t _inc = 1;         // added to nodeIndex at each node
  bool _autoRotate = false;  // turn the object to angle each step
  std::optional<bool> _wasObjectImmovable;  // the object's flag before the path took it over
  bool _firstUpdate = false;  // the next update takes the object over

private:
  void takePosition(CvxObject& moved);
};

} // namespace corvexa::util
