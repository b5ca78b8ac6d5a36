#pragma once
// A display object's vector drawing: a list of commands drawn in recorded order under the
// owner's world transform. Fills are closed by the fill (even-odd), lines are outlined at
// max(thickness, 1) pixels with miter joins, and drawQuads records its shader's state by value.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "lumo/display/BlendMode.h"
#include "render/GraphicsData.h"
#include "lumo/display/GraphicsStyles.h"
#include "lumo/geom/Matrix.h"
#include "lumo/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace render {
class Renderer;
}

namespace lumo::display {

class BitmapData;
class GraphicsShader;

class Graphics : public runtime::Object {
  friend runtime::Access;

protected:
  Graphics() = default;

public:
  void clear();  // drops every command, the fill, the line style and the blend override
  void beginFill(uint32_t color, double alpha = 1);  // 0xRRGGBB; the top byte is ignored
  void beginBitmapFill(const std::shared_ptr<BitmapData>& bitmap, const geom::Matrix* matrix = nullptr,
                       bool repeat = true, bool smooth = false);
  // Only drawQuads draws under a shader fill; the matrix is not used.
  void beginShaderFill(const std::shared_ptr<GraphicsShader>& shader, const geom::Matrix* matrix = nullptr);
  // Null or NaN thickness: no line. Null colour 0, alpha 1, miter limit 3; the rest is ignored.
  void lineStyle(std::optional<double> thickness = std::nullopt, std::optional<uint32_t> color = std::nullopt,
                 std::optional<double> alpha = std::nullopt, bool pixelHinting = false,
                 std::optional<LineScaleMode> scaleMode = std::nullopt, std::optional<CapsStyle> caps = std::nullopt,
                 std::optional<JointStyle> joints = std::nullopt, std::optional<double> miterLimit = std::nullopt);
  void drawRect(double x, double y, double width, double height);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void drawCircle(double x, double y, double radius);  // a 64-sided polygon
  void endFill();
  void overrideBlendMode(std::optional<BlendMode> mode);  // for later commands; null is NORMAL
  // Under a shader fill: quad k samples region rects[4k…4k+3] of the shader's bitmap through
  // transforms[6k…6k+5] (identity when null). With indices there is one quad per index, and
  // quad k samples region indices[k].
  void drawQuads(const std::shared_ptr<runtime::Array<double>>& rects,
                 const std::shared_ptr<runtime::Array<int32_t>>& indices = nullptr,
                 const std::shared_ptr<runtime::Array<double>>& transforms = nullptr);
  using Quad = render::Quad;
  using QuadRun = render::QuadRun;
  // Under a bitmap or solid fill: consecutive triples when indices is null; uvtData u, v on 0…1
  // (u, v, t triples when it holds three values per vertex). Every culling draws as NONE.
  void drawTriangles(const std::shared_ptr<runtime::Array<double>>& vertices,
                     const std::shared_ptr<runtime::Array<int32_t>>& indices = nullptr,
                     const std::shared_ptr<runtime::Array<double>>& uvtData = nullptr,
                     TriangleCulling culling = TriangleCulling::NONE);

  // Platform side.
  struct Command {
    std::optional<BlendMode> blend;  // null: the owner's blend mode
    std::variant<render::PathFill, render::QuadBatch, render::TriangleBatch> data;
  };

  // State below is read by tests and friends; not part of the interface.
  // The engine's drawQuads under a shader fill: quads laid out already, each with its alpha and
  // colour (the fill's per-corner parameters are not read), in runs that each sample a bitmap of
  // `bitmaps` (the fill's input is not read). Takes the storage of quads and runs and leaves them
  // empty, with storage of an earlier batch to fill next.
  void _drawQuadRuns(std::vector<Quad>& quads, std::vector<QuadRun>& runs,
                     const std::vector<std::shared_ptr<BitmapData>>& bitmaps);
  const std::vector<Command>& _commands() const { return commands_; }
  // Draws every command, then an open fill and lines not yet ended, as if ended now.
  void _render(render::Renderer& renderer, const render::RenderState& state) const;
  // Union of path points, lines widened by half their width, quad corners and triangle vertices.
  geom::Rectangle _bounds() const;

private:
  enum class FillKind { NONE, SOLID, BITMAP, SHADER };
  struct LineStyle {
    double width = 1;  // already max(thickness, 1)
    uint32_t rgb = 0;
    double alpha = 1;
    double miterLimit = 3;
  };
  struct Polyline {
    LineStyle style;
    std::vector<double> points;
    bool closed = false;
  };

  void endContour();
  void endPolyline();
  void addFillPoint(double x, double y);
  void addLinePoint(double x, double y);
  void commitFill();
  void commitLines();
  void includeInBounds(double x, double y, double margin = 0);
  void addClosedShape(const double* xy, size_t count);
  render::PathFill outline(const Polyline& line) const;
  void push(Command command);
  // A batch of spare storage with the shader fill's filter, uniforms and program.
  render::QuadBatch startQuadBatch();
  void pushQuadBatch(render::QuadBatch batch);

  std::vector<Command> commands_;
  std::vector<render::QuadBatch> spareBatches_;  // batch storage kept across clear()

  FillKind fillKind_ = FillKind::NONE;
  std::optional<BlendMode> fillBlend_;
  render::PathFill fillPath_;
  bool contourOpen_ = false;
  std::shared_ptr<GraphicsShader> shader_;

  std::optional<LineStyle> lineStyle_;
  std::vector<Polyline> lines_;
  bool polylineOpen_ = false;

  double penX_ = 0, penY_ = 0;
  std::optional<BlendMode> blendOverride_;

  // The box around everything drawn so far; none before the first point.
  struct Extent {
    bool has = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    void include(double x, double y, double margin) {
      if (!has) {
        minX = x - margin;
        maxX = x + margin;
        minY = y - margin;
        maxY = y + margin;
        has = true;
        return;
      }
      minX = std::min(minX, x - margin);
      maxX = std::max(maxX, x + margin);
      minY = std::min(minY, y - margin);
      maxY = std::max(maxY, y + margin);
    }
  };
  Extent bounds_;  // of everything but quads
  // The quads' corners, found when the bounds are asked for rather than for every batch.
  mutable Extent quadBounds_;
  mutable bool quadBoundsKnown_ = true;
};

} // namespace lumo::display
