#pragma once
// The transform tool: on activation it takes the first selected object on screen as its target,
// and after every frame it outlines the target's markers.
#include <cstdint>
#include <memory>

#include "corvexa/CvxObject.h"
#include "corvexa/math/CvxPoint.h"
#include "corvexa/system/debug/TooltipOverlay.h"
#include "corvexa/system/debug/interaction/tools/Tool.h"
#include "lumo/display/Graphics.h"
#include "runtime/Array.h"

namespace corvexa::system::debug::interaction::tools {

class Transform : public Tool {
  friend runtime::Access;

protected:
  Transform() = default;

public:
  using Tool::init;
  std::shared_ptr<Tool> init(const std::shared_ptr<Interaction>& brain) override;
  void activate() override;
  void deactivate() override;
  void draw() override;

  void stopAction();
  void drawTargetAreaOutline(lumo::display::Graphics& gfx);
  void drawMarkers(lumo::display::Graphics& gfx);

  const std::shared_ptr<CvxObject>& get_target() const { return _target; }

private:
  void clearTarget() { _target = nullptr; }
  void lineStyle(lumo::display::Graphics& gfx);

  bool _actionHappening = false;
  int32_t _actionMarker = -1;
  std::shared_ptr<TooltipOverlay> _tooltip;
  std::shared_ptr<runtime::Array<math::CvxPoint::Ptr>> _markers = std::make_shared<runtime::Array<math::CvxPoint::Ptr>>();
  std::shared_ptr<CvxObject> _target;
};

} // namespace corvexa::system::debug::interaction::tools
