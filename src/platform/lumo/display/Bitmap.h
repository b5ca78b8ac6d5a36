#pragma once
// Shows a BitmapData at (0, 0)…(width, height); a null or disposed one draws nothing and
// measures 0 × 0. Pixel snapping is stored, not used.
#include <memory>

#include "lumo/display/BitmapData.h"
#include "lumo/display/DisplayObject.h"
#include "lumo/display/StageEnums.h"

namespace lumo::display {

class Bitmap : public DisplayObject {
  friend runtime::Access;

protected:
  Bitmap() = default;

public:
  void init(const std::shared_ptr<BitmapData>& bitmapData = nullptr, PixelSnapping pixelSnapping = PixelSnapping::AUTO,
            bool smoothing = false);

  const std::shared_ptr<BitmapData>& get_bitmapData() const { return bitmapData_; }
  const std::shared_ptr<BitmapData>& set_bitmapData(const std::shared_ptr<BitmapData>& value) { return bitmapData_ = value; }
  PixelSnapping get_pixelSnapping() const { return pixelSnapping_; }
  PixelSnapping set_pixelSnapping(PixelSnapping value) { return pixelSnapping_ = value; }
  bool get_smoothing() const { return smoothing_; }  // bilinear, else nearest
  bool set_smoothing(bool value) { return smoothing_ = value; }

  // State below is read by tests and friends; not part of the interface.
  geom::Rectangle _contentBounds() const override;

protected:
  void _renderContent(render::Renderer& renderer, const render::RenderState& state) override;

private:
  std::shared_ptr<BitmapData> bitmapData_;
  PixelSnapping pixelSnapping_ = PixelSnapping::AUTO;
  bool smoothing_ = false;
};

} // namespace lumo::display
