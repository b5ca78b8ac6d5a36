/*
 * Overrides both drawing calls of the camera so that each appends one Draw to a shared list, in
 * call order. A test lets a sprite draw to it and then reads the list back.
 */
#pragma once
// A camera that records what sprites hand it instead of drawing.
#include <memory>
#include <optional>
#include <vector>

#include "corvexa/CvxCamera.h"
#include "corvexa/graphics/frames/CvxFrame.h"

namespace testing_support {

class RecordingCamera : public corvexa::CvxCamera {
public:
  // Only one of matrix and destPoint is filled: drawPixels sets the matrix, copyPixels the point,
  // and the other keeps its default. Check copied before reading either.
  struct Draw {
    bool copied = false;  // copyPixels rather than drawPixels
    std::shared_ptr<corvexa::graphics::frames::CvxFrame> frame;
    std::shared_ptr<lumo::display::BitmapData> pixels;
    lumo::geom::Matrix matrix;
    lumo::geom::Point destPoint;
    std::optional<lumo::display::BlendMode> blend;
    bool smoothing = false;
  };
  std::vector<Draw> draws;

  void drawPixels(const std::shared_ptr<corvexa::graphics::frames::CvxFrame>& frame,
                  const std::shared_ptr<lumo::display::BitmapData>& pixels, const lumo::geom::Matrix& matrix,
                  const std::shared_ptr<lumo::geom::ColorTransform>&, std::optional<lumo::display::BlendMode> blend,
                  bool smoothing, const std::shared_ptr<corvexa::graphics::tile::CvxGraphicsShader>&) override {
    Draw draw;
    draw.frame = frame;
    draw.pixels = pixels;
    // Copied by value, so the record no longer depends on the caller's matrix; frame and pixels
    // stay shared, and later changes to them show in the record.
    draw.matrix.copyFrom(matrix);
    draw.blend = blend;
    draw.smoothing = smoothing;
    draws.push_back(draw);
  }
  // The source rectangle, colour transform and shader are not recorded, so a test cannot check
  // them here.
  void copyPixels(const std::shared_ptr<corvexa::graphics::frames::CvxFrame>& frame,
                  const std::shared_ptr<lumo::display::BitmapData>& pixels, const lumo::geom::Rectangle&,
                  const lumo::geom::Point& destPoint, const std::shared_ptr<lumo::geom::ColorTransform>&,
                  std::optional<lumo::display::BlendMode> blend, bool smoothing,
                  const std::shared_ptr<corvexa::graphics::tile::CvxGraphicsShader>&) override {
    Draw draw;
    draw.copied = true;
    draw.frame = frame;
    draw.pixels = pixels;
    draw.destPoint.copyFrom(destPoint);
    draw.blend = blend;
    draw.smoothing = smoothing;
    draws.push_back(draw);
  }
};

} // namespace testing_support
