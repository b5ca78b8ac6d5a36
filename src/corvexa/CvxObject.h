#pragma once
// A basic object with a rectangle in the world, an angle and a motion model
// integrated once per step: velocity, acceleration, drag and a speed cap per
// axis, and the same four for rotation.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "corvexa/CvxBasic.h"
#include "corvexa/math/CvxPoint.h"
#include "corvexa/math/CvxRect.h"

namespace corvexa {

class CvxCamera;
namespace util {
class CvxPath;
}

class CvxObject : public CvxBasic {
  friend runtime::Access;

protected:
  CvxObject() = default;

public:
  using Point = math::CvxPoint::Ptr;
  using Rect = math::CvxRect::Ptr;
  using Camera = std::shared_ptr<CvxCamera>;

  // Collision direction masks.
  static constexpr int32_t NONE = 0;
  static constexpr int32_t ANY = 0x1111;

  // Taken by each new object in initVars; true exactly in blit mode.
  static inline bool defaultPixelPerfectPosition;  // first value from CvxG::resetStatics

  // The fields are in the order the update and then the draw pass read them, so that
  // each pass over many objects touches few cache lines of each.
  Point last;                              // position at the start of the latest update
  Point velocity;                          // pixels per second
  Point acceleration;                      // pixels per second per second
  Point drag;                              // applied only while that axis has no acceleration
  Point maxVelocity;                       // cap by absolute value; 0 = none
  double angularVelocity = 0;              // degrees per second
  double angularAcceleration = 0;
  double angularDrag = 0;                  // applied only while angularAcceleration is 0
  double maxAngular = 10000;               // 0 = no cap
  int32_t touching = NONE;                 // directions of contact in this step
  int32_t wasTouching = NONE;              // touching as it was at the previous update
  std::shared_ptr<util::CvxPath> path;     // followed before the motion step while it is active
  std::optional<bool> pixelPerfectRender;  // absent: the camera decides
  bool pixelPerfectPosition = true;        // screen positions rounded down to whole pixels
  Point scrollFactor;                      // share of the camera scroll, per axis; 0 = fixed on screen

  void init(double x = 0, double y = 0, double width = 0, double height = 0);
  virtual void initVars();  // kind tag and the pooled points; runs at the end of init

  void destroy() override;  // the points go back to their pools
  void update(double elapsed) override;
  void prefetchForUpdate() const override;
  void prefetchForDraw() const override;
  void updateMotion(double elapsed);  // angle, then x, then y; each moves by its mean velocity

  // The top-left corner on the camera's screen (CvxG::camera when none).
  Point getScreenPosition(const Point& point = nullptr, const Camera& camera = nullptr);
  Point getPosition(Point point = nullptr);
  Point getMidpoint(Point point = nullptr);
  Rect getHitbox(Rect rect = nullptr);
  // True only when the object reaches strictly into the camera's view.
  virtual bool isOnScreen(const Camera& camera = nullptr);
  bool isPixelPerfectRender(const Camera& camera = nullptr) const;

  double get_x() const { return x; }
  double get_y() const { return y; }
  virtual double set_x(double value);
  virtual double set_y(double value);
  virtual double set_width(double value);
  virtual double set_height(double value);
  virtual double get_width();
  virtual double get_height();
  double get_angle() const { return angle; }
  virtual double set_angle(double value);
  bool get_moves() const { return moves; }
  virtual bool set_moves(bool value);
  bool get_immovable() const { return immovable; }
  virtual bool set_immovable(bool value);
  int32_t get_allowCollisions() const { return allowCollisions; }
  int32_t set_allowCollisions(int32_t value);  // NONE keeps the object out of overlap tests

  // By name, through the setters: what tweens use.
  bool getField(const std::string& name, runtime::Dyn& out) const override;
  bool setField(const std::string& name, const runtime::Dyn& value) override;

protected:
  double x = 0;
  double y = 0;
  double angle = 0;       // degrees, clockwise
  bool moves = true;      // update integrates motion only while true
  bool immovable = false;
  int32_t allowCollisions = ANY;
  double width = 0;
  double height = 0;
  Point _point;  // scratch point of isOnScreen
  Rect _rect;    // scratch rectangle

  // getScreenPosition into a given point, for the per-frame paths.
  void screenPositionInto(math::CvxPoint& point, const CvxCamera& camera) const;
};

} // namespace corvexa
