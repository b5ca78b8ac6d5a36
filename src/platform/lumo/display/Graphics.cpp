/*
 * Records drawing calls as a list of commands and replays them to a renderer. Path calls gather
 * points in one open fill and a list of polylines, and ending the fill turns these into commands,
 * the fill first and the lines over it. Quads and triangles become commands at once, after pending
 * lines are committed so that those stay beneath. Rendering also draws whatever is still open,
 * from copies, without changing the recording. Bounds grow with each point, except for quads,
 * whose corners are measured only when asked for.
 */
#include "lumo/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "lumo/display/BitmapData.h"
#include "lumo/display/GraphicsShader.h"
#include "render/Renderer.h"

namespace lumo::display {

namespace {

constexpr int kCircleSegments = 64;

// Appends a contour turned so that its signed area is positive: outlines overlap without
// cancelling under the non-zero rule.
void addOrientedContour(render::PathFill& fill, std::initializer_list<double> xy) {
  std::vector<double> pts(xy);
  size_t n = pts.size() / 2;
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    // Sums to twice the signed area; only its sign is used.
    area += pts[2 * i] * pts[2 * j + 1] - pts[2 * j] * pts[2 * i + 1];
  }
  if (area < 0)
    for (size_t i = 0; i < n / 2; ++i) {
      // Swaps whole points from both ends, which reverses the direction: with four points, 0
      // trades with 3 and 1 with 2.
      std::swap(pts[2 * i], pts[2 * (n - 1 - i)]);
      std::swap(pts[2 * i + 1], pts[2 * (n - 1 - i) + 1]);
    }
  fill.points.insert(fill.points.end(), pts.begin(), pts.end());
  fill.contourEnds.push_back(static_cast<uint32_t>(fill.points.size() / 2));
}

// An optional array read by index, the fallback outside it, without touching the shared pointer
// again for every value of a batch.
class Values {
public:
  // Keeps a bare pointer to the array's storage, so the array must stay alive and unresized while
  // this is in use. A null array has size 0, and every read then gives the fallback.
  explicit Values(const std::shared_ptr<runtime::Array<double>>& array)
      : data_(array ? array->vector().data() : nullptr), size_(array ? array->length() : 0) {}
  double at(int32_t index, double fallback) const { return index >= 0 && index < size_ ? data_[index] : fallback; }

private:
  const double* data_;
  int32_t size_;
};

// A missing parameter or one without a value counts as false.
bool uniformTrue(const std::shared_ptr<ShaderParameter<bool>>& parameter) {
  return parameter && parameter->value && parameter->value->get(0);
}

// A line's points without repeats; a closed one (three points or more) without an end that
// repeats its start.
struct OutlinePath {
  std::vector<double> p;
  size_t n = 0;
  bool closed = false;

  // The unit direction from point i to the next one.
  void direction(size_t i, double& dx, double& dy) const {
    size_t j = (i + 1) % n;
    dx = p[2 * j] - p[2 * i];
    dy = p[2 * j + 1] - p[2 * i + 1];
    // Not zero for the paths built here, because outlinePath drops repeated neighbours; a repeat
    // would divide by zero below.
    double length = std::sqrt(dx * dx + dy * dy);
    dx /= length;
    dy /= length;
  }
};

OutlinePath outlinePath(const std::vector<double>& points, bool closeWanted) {
  OutlinePath path;
  std::vector<double>& p = path.p;
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    double x = points[i], y = points[i + 1];
    // Only a repeat of the point just before is dropped; a line may still come back to an earlier
    // point.
    if (!p.empty() && p[p.size() - 2] == x && p.back() == y) continue;
    p.push_back(x);
    p.push_back(y);
  }
  size_t n = p.size() / 2;
  path.closed = closeWanted && n >= 3;
  // The points A, B, C, A become A, B, C, and the closing segment comes from the index wrapping
  // round.
  if (path.closed && p[0] == p[2 * n - 2] && p[1] == p[2 * n - 1]) {
    p.resize(p.size() - 2);
    --n;
  }
  path.n = n;
  return path;
}

// One rectangle of half-width h around each segment.
void addSegmentRectangles(render::PathFill& fill, const OutlinePath& path, double h) {
  const std::vector<double>& p = path.p;
  const size_t n = path.n;
  // An open path of n points has n - 1 segments; a closed one has one more, from the last point to
  // the first. The caller makes sure that n is at least 2.
  size_t segments = path.closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    size_t j = (i + 1) % n;
    double dx, dy;
    path.direction(i, dx, dy);
    // The direction turned by a quarter and scaled to h. From (0,0) to (10,0) with h = 1 this is
    // (0,1), so the rectangle spans y from -1 to 1.
    double nx = -dy * h, ny = dx * h;
    addOrientedContour(fill, {p[2 * i] + nx, p[2 * i + 1] + ny, p[2 * j] + nx, p[2 * j + 1] + ny, p[2 * j] - nx,
                              p[2 * j + 1] - ny, p[2 * i] - nx, p[2 * i + 1] - ny});
  }
}

// Joins: the outer corner between two segments, mitred unless the miter is too long.
void addJoins(render::PathFill& fill, const OutlinePath& path, double h, double miterLimit) {
  const std::vector<double>& p = path.p;
  const size_t n = path.n;
  // The two ends of an open path get no join, so a path of two points skips the loop.
  for (size_t v = path.closed ? 0 : 1; v < (path.closed ? n : n - 1); ++v) {
    size_t before = (v + n - 1) % n;
    double d1x, d1y, d2x, d2y;
    path.direction(before, d1x, d1y);
    path.direction(v, d2x, d2y);
    double cross = d1x * d2y - d1y * d2x;
    // Parallel segments leave no corner to fill; this also passes over a line that doubles
    // straight back.
    if (std::abs(cross) < 1e-12) continue;
    // Chooses the outer side of the turn, where the two rectangles leave a gap. For directions
    // (1,0) then (0,1) the cross product is 1, so s is -1 and, with h = 1 at the origin, the gap
    // lies between a = (0,-1) and b = (1,0).
    double s = cross > 0 ? -1 : 1;
    double n1x = -d1y, n1y = d1x, n2x = -d2y, n2y = d2x;
    double vx = p[2 * v], vy = p[2 * v + 1];
    double ax = vx + s * h * n1x, ay = vy + s * h * n1y;
    double bx = vx + s * h * n2x, by = vy + s * h * n2y;
    // One plus the cosine of the turn. It nears zero as the line folds back, where the tip would
    // run off to infinity, hence the test before dividing.
    double c = 1 + (n1x * n2x + n1y * n2y);
    bool mitre = false;
    double mx = 0, my = 0;
    if (c > 1e-12) {
      mx = vx + s * h * (n1x + n2x) / c;
      my = vy + s * h * (n1y + n2y) / c;
      // The tip's distance from the vertex in half-widths, equal to sqrt(2 / c). A right angle has
      // c = 1 and gives about 1.41, within the default limit of 3, which admits c down to 2/9.
      double ratio = std::sqrt((mx - vx) * (mx - vx) + (my - vy) * (my - vy)) / h;
      mitre = ratio <= miterLimit;
    }
    // Past the limit the tip is left out, and a triangle between the two outer corners closes the
    // gap.
    if (mitre)
      addOrientedContour(fill, {vx, vy, ax, ay, mx, my, bx, by});
    else
      addOrientedContour(fill, {vx, vy, ax, ay, bx, by});
  }
}

} // namespace

void Graphics::push(Command command) { commands_.push_back(std::move(command)); }

void Graphics::clear() {
  for (auto& command : commands_)
    if (auto* batch = std::get_if<render::QuadBatch>(&command.data)) {
      // Clearing the vectors keeps their capacity for the next batch while dropping the references
      // to bitmaps and program, so spare batches do not hold on to them.
      batch->quads.clear();
      batch->runs.clear();
      batch->bitmaps.clear();
      batch->program.reset();
      spareBatches_.push_back(std::move(*batch));
    }
  commands_.clear();
  fillKind_ = FillKind::NONE;
  fillPath_ = render::PathFill{};
  contourOpen_ = false;
  shader_.reset();
  lineStyle_.reset();
  lines_.clear();
  polylineOpen_ = false;
  penX_ = penY_ = 0;
  blendOverride_.reset();
  bounds_ = Extent{};
  quadBounds_ = Extent{};
  // No quads are left, so the empty box is already right.
  quadBoundsKnown_ = true;
}

void Graphics::beginFill(uint32_t color, double alpha) {
  // Commits the previous fill and its lines before their state is replaced.
  endFill();
  fillKind_ = FillKind::SOLID;
  // The blend mode is fixed when the fill begins: a later overrideBlendMode does not reach this
  // fill, though it does reach lines, which read the override when they are committed.
  fillBlend_ = blendOverride_;
  fillPath_ = render::PathFill{};
  fillPath_.paint.rgb = color & 0xFFFFFFu;
  fillPath_.paint.alpha = alpha;
}

void Graphics::beginBitmapFill(const std::shared_ptr<BitmapData>& bitmap, const geom::Matrix* matrix, bool repeat,
                               bool smooth) {
  endFill();
  fillKind_ = FillKind::BITMAP;
  fillBlend_ = blendOverride_;
  fillPath_ = render::PathFill{};
  fillPath_.paint.kind = render::Paint::Kind::BITMAP;
  fillPath_.paint.bitmap = bitmap;
  if (matrix) fillPath_.paint.matrix = {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
  fillPath_.paint.repeat = repeat;
  fillPath_.paint.smooth = smooth;
}

void Graphics::beginShaderFill(const std::shared_ptr<GraphicsShader>& shader, const geom::Matrix* matrix) {
  // Path calls add no fill points under a shader fill, so the old path, emptied by this call,
  // needs no reset.
  endFill();
  fillKind_ = FillKind::SHADER;
  shader_ = shader;
}

void Graphics::lineStyle(std::optional<double> thickness, std::optional<uint32_t> color, std::optional<double> alpha,
                         bool pixelHinting, std::optional<LineScaleMode> scaleMode, std::optional<CapsStyle> caps,
                         std::optional<JointStyle> joints, std::optional<double> miterLimit) {
  // Each polyline holds a copy of its style, so the next segment starts a new one and those
  // already drawn keep their look.
  endPolyline();
  if (!thickness || std::isnan(*thickness)) {
    lineStyle_.reset();
    return;
  }
  LineStyle style;
  style.width = std::max(*thickness, 1.0);
  style.rgb = color.value_or(0) & 0xFFFFFFu;
  style.alpha = alpha.value_or(1);
  style.miterLimit = miterLimit && !std::isnan(*miterLimit) ? *miterLimit : 3;
  lineStyle_ = style;
}

void Graphics::includeInBounds(double x, double y, double margin) { bounds_.include(x, y, margin); }

void Graphics::endContour() {
  if (!contourOpen_) return;
  // An end is the number of points up to and including the contour, not an offset into the values:
  // two contours of four points give 4 and 8.
  fillPath_.contourEnds.push_back(static_cast<uint32_t>(fillPath_.points.size() / 2));
  contourOpen_ = false;
}

// The polyline stays in lines_ until commitLines; this only makes the next lineTo start another.
void Graphics::endPolyline() { polylineOpen_ = false; }

void Graphics::addFillPoint(double x, double y) {
  fillPath_.points.push_back(x);
  fillPath_.points.push_back(y);
  includeInBounds(x, y);
}

void Graphics::addLinePoint(double x, double y) {
  // Needs a polyline in lines_, which the callers push first.
  lines_.back().points.push_back(x);
  lines_.back().points.push_back(y);
  includeInBounds(x, y, lines_.back().style.width / 2);
}

// Adds no point itself. The next lineTo adds the pen position as its start, so a move without a
// line leaves no trace in the path or the bounds.
void Graphics::moveTo(double x, double y) {
  endContour();
  endPolyline();
  penX_ = x;
  penY_ = y;
}

void Graphics::lineTo(double x, double y) {
  // One call can extend both the fill contour and the line; each adds the pen position first if it
  // has nothing open.
  if (fillKind_ == FillKind::SOLID || fillKind_ == FillKind::BITMAP) {
    if (!contourOpen_) {
      addFillPoint(penX_, penY_);
      contourOpen_ = true;
    }
    addFillPoint(x, y);
  }
  if (lineStyle_) {
    if (!polylineOpen_) {
      lines_.push_back(Polyline{*lineStyle_, {}, false});
      addLinePoint(penX_, penY_);
      polylineOpen_ = true;
    }
    addLinePoint(x, y);
  }
  penX_ = x;
  penY_ = y;
}

void Graphics::addClosedShape(const double* xy, size_t count) {
  // The shape is a contour of its own, so whatever was open is ended first and does not run into
  // it.
  endContour();
  endPolyline();
  if (fillKind_ == FillKind::SOLID || fillKind_ == FillKind::BITMAP) {
    for (size_t i = 0; i < count; ++i) addFillPoint(xy[2 * i], xy[2 * i + 1]);
    fillPath_.contourEnds.push_back(static_cast<uint32_t>(fillPath_.points.size() / 2));
  }
  if (lineStyle_) {
    lines_.push_back(Polyline{*lineStyle_, {}, true});
    for (size_t i = 0; i < count; ++i) addLinePoint(xy[2 * i], xy[2 * i + 1]);
  }
}

void Graphics::drawRect(double x, double y, double width, double height) {
  double xy[8] = {x, y, x + width, y, x + width, y + height, x, y + height};
  addClosedShape(xy, 4);
  // The pen ends at the first corner, whereas drawCircle leaves it where it was.
  penX_ = x;
  penY_ = y;
}

void Graphics::drawCircle(double x, double y, double radius) {
  double xy[2 * kCircleSegments];
  for (int i = 0; i < kCircleSegments; ++i) {
    double angle = 2 * std::numbers::pi * i / kCircleSegments;
    xy[2 * i] = x + radius * std::cos(angle);
    xy[2 * i + 1] = y + radius * std::sin(angle);
  }
  addClosedShape(xy, kCircleSegments);
}

void Graphics::commitFill() {
  // Gives an open contour its end, without which its points would belong to no contour.
  endContour();
  if ((fillKind_ == FillKind::SOLID || fillKind_ == FillKind::BITMAP) && !fillPath_.contourEnds.empty())
    push(Command{fillBlend_, fillPath_});
  // Only the geometry is dropped; the paint stays in fillPath_ until another solid or bitmap fill
  // replaces it.
  fillPath_.points.clear();
  fillPath_.contourEnds.clear();
}

void Graphics::commitLines() {
  endPolyline();
  for (const Polyline& line : lines_) {
    render::PathFill fill = outline(line);
    // A line with fewer than two distinct points has no outline and makes no command.
    if (!fill.contourEnds.empty()) push(Command{blendOverride_, std::move(fill)});
  }
  lines_.clear();
}

void Graphics::endFill() {
  // The order decides the layering: the fill is pushed before the lines, which so lie on top of
  // it.
  commitFill();
  commitLines();
  fillKind_ = FillKind::NONE;
  shader_.reset();
}

void Graphics::overrideBlendMode(std::optional<BlendMode> mode) { blendOverride_ = blendModeOrNormal(mode); }

// Needs shader_ to be set, which both callers check. A spare batch comes with empty vectors but
// its old flags, so these are all written again below.
render::QuadBatch Graphics::startQuadBatch() {
  render::QuadBatch batch;
  if (!spareBatches_.empty()) {
    batch = std::move(spareBatches_.back());
    spareBatches_.pop_back();
  }
  const GraphicsShader& shader = *shader_;
  batch.smooth = shader.bitmap && shader.bitmap->filter == ShaderFilter::LINEAR;
  const GraphicsShader::QuadParameters& parameters = shader._quadParameters();
  batch.hasTransform = uniformTrue(parameters.hasTransform);
  batch.hasColorTransform = uniformTrue(parameters.hasColorTransform);
  batch.program = shader._program();
  return batch;
}

void Graphics::pushQuadBatch(render::QuadBatch batch) {
  // The cached box lacks the new quads, so the next _bounds measures them again.
  quadBoundsKnown_ = false;
  push(Command{blendOverride_, std::move(batch)});
}

void Graphics::drawQuads(const std::shared_ptr<runtime::Array<double>>& rects,
                         const std::shared_ptr<runtime::Array<int32_t>>& indices,
                         const std::shared_ptr<runtime::Array<double>>& transforms) {
  if (fillKind_ != FillKind::SHADER || !shader_ || !rects) return;
  commitLines();
  render::QuadBatch batch = startQuadBatch();
  const GraphicsShader& shader = *shader_;
  const GraphicsShader::QuadParameters& parameters = shader._quadParameters();
  // Stands in for a parameter that is absent or switched off; its reads give the fallbacks, which
  // leave alpha and colour unchanged.
  static const std::shared_ptr<runtime::Array<double>> none;
  const auto& alphas = parameters.alpha ? parameters.alpha->value : none;
  const auto& multipliers = batch.hasColorTransform && parameters.colorMultiplier ? parameters.colorMultiplier->value : none;
  const auto& offsets = batch.hasColorTransform && parameters.colorOffset ? parameters.colorOffset->value : none;
  // Without indices each four values make a quad, and a remainder is ignored: ten values give two
  // quads.
  int32_t count = indices ? indices->length() : rects->length() / 4;
  batch.quads.resize(static_cast<size_t>(count));
  batch.bitmaps.push_back(shader.bitmap ? shader.bitmap->input : nullptr);
  batch.runs.push_back({0, 0, static_cast<uint32_t>(count)});
  const Values r(rects), t(transforms), a(alphas), cm(multipliers), co(offsets);
  for (int32_t k = 0; k < count; ++k) {
    render::Quad& quad = batch.quads[static_cast<size_t>(k)];
    // Only the sampled region follows the index; matrix, alpha and colour go by k. With indices 2,
    // 0, quad 0 samples rects[8…11] but uses transforms[0…5].
    const int32_t region = indices ? indices->get(k) : k;
    quad.x = r.at(4 * region, 0);
    quad.y = r.at(4 * region + 1, 0);
    quad.width = r.at(4 * region + 2, 0);
    quad.height = r.at(4 * region + 3, 0);
    if (transforms)
      quad.matrix = {t.at(6 * k, 0), t.at(6 * k + 1, 0), t.at(6 * k + 2, 0),
                     t.at(6 * k + 3, 0), t.at(6 * k + 4, 0), t.at(6 * k + 5, 0)};
    else
      quad.matrix = {};
    // The parameter holds four values per quad, one for each corner, and the first serves for the
    // whole quad.
    quad.alpha = static_cast<float>(a.at(4 * k, 1));
    // Four corners of four channels make 16 values per quad, and again only the first corner is
    // read.
    const int32_t colour = 16 * k;
    quad.multiplier[0] = static_cast<float>(cm.at(colour, 1));
    quad.multiplier[1] = static_cast<float>(cm.at(colour + 1, 1));
    quad.multiplier[2] = static_cast<float>(cm.at(colour + 2, 1));
    quad.offset[0] = static_cast<float>(co.at(colour, 0));
    quad.offset[1] = static_cast<float>(co.at(colour + 1, 0));
    quad.offset[2] = static_cast<float>(co.at(colour + 2, 0));
    quad.offset[3] = static_cast<float>(co.at(colour + 3, 0));
  }
  pushQuadBatch(std::move(batch));
}

void Graphics::_drawQuadRuns(std::vector<Quad>& quads, std::vector<QuadRun>& runs,
                             const std::vector<std::shared_ptr<BitmapData>>& bitmaps) {
  if (fillKind_ != FillKind::SHADER || !shader_) return;
  commitLines();
  render::QuadBatch batch = startQuadBatch();
  // Swapping hands the caller the batch's empty vectors, with any capacity left from an earlier
  // batch, so repeated frames can avoid allocating.
  batch.quads.swap(quads);
  batch.runs.swap(runs);
  batch.bitmaps.assign(bitmaps.begin(), bitmaps.end());
  pushQuadBatch(std::move(batch));
}

void Graphics::drawTriangles(const std::shared_ptr<runtime::Array<double>>& vertices,
                             const std::shared_ptr<runtime::Array<int32_t>>& indices,
                             const std::shared_ptr<runtime::Array<double>>& uvtData, TriangleCulling culling) {
  if ((fillKind_ != FillKind::SOLID && fillKind_ != FillKind::BITMAP) || !vertices) return;
  commitLines();
  render::TriangleBatch batch;
  batch.paint = fillPath_.paint;
  batch.vertices.assign(vertices->begin(), vertices->end());
  // Drops a lone x at the end, so that the values form whole points.
  if (batch.vertices.size() % 2) batch.vertices.pop_back();
  if (indices) batch.indices.assign(indices->begin(), indices->end());
  size_t vertexCount = batch.vertices.size() / 2;
  if (uvtData && uvtData->length() > 0) {
    // With four vertices, 12 or more values are read as u, v, t with t skipped, and fewer as u, v
    // pairs.
    int32_t stride = static_cast<size_t>(uvtData->length()) >= 3 * vertexCount ? 3 : 2;
    batch.uvs.resize(2 * vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
      batch.uvs[2 * i] = uvtData->get(stride * static_cast<int32_t>(i));
      batch.uvs[2 * i + 1] = uvtData->get(stride * static_cast<int32_t>(i) + 1);
    }
  }
  for (size_t i = 0; i < vertexCount; ++i) includeInBounds(batch.vertices[2 * i], batch.vertices[2 * i + 1]);
  push(Command{fillBlend_, std::move(batch)});
}

render::PathFill Graphics::outline(const Polyline& line) const {
  render::PathFill fill;
  // The rectangles and joins overlap, and since they all turn the same way this rule paints their
  // union once, so a translucent line shows no darker seams.
  fill.rule = render::FillRule::NON_ZERO;
  fill.paint.rgb = line.style.rgb;
  fill.paint.alpha = line.style.alpha;
  const OutlinePath path = outlinePath(line.points, line.closed);
  if (path.n < 2) return fill;
  const double h = line.style.width / 2;
  addSegmentRectangles(fill, path, h);
  addJoins(fill, path, h, line.style.miterLimit);
  return fill;
}

void Graphics::_render(render::Renderer& renderer, const render::RenderState& state) const {
  auto drawCommand = [&](const Command& command) {
    // A fresh copy for each command, so one command's blend mode does not carry over to the next.
    render::RenderState own = state;
    if (command.blend) own.blend = *command.blend;
    std::visit(
        [&](const auto& data) {
          using T = std::decay_t<decltype(data)>;
          if constexpr (std::is_same_v<T, render::PathFill>)
            renderer.fillPath(own, data);
          else if constexpr (std::is_same_v<T, render::QuadBatch>)
            renderer.drawQuads(own, data);
          else
            renderer.drawTriangles(own, data);
        },
        command.data);
  };
  for (const Command& command : commands_) drawCommand(command);
  if ((fillKind_ == FillKind::SOLID || fillKind_ == FillKind::BITMAP) && !fillPath_.points.empty()) {
    // Closes the contour on a copy, since this method is const and drawing may go on after it.
    render::PathFill open = fillPath_;
    if (contourOpen_) open.contourEnds.push_back(static_cast<uint32_t>(open.points.size() / 2));
    drawCommand(Command{fillBlend_, std::move(open)});
  }
  // Same order and blend modes as endFill would give: the lines come after the open fill.
  for (const Polyline& line : lines_) {
    render::PathFill fill = outline(line);
    if (!fill.contourEnds.empty()) drawCommand(Command{blendOverride_, std::move(fill)});
  }
}

geom::Rectangle Graphics::_bounds() const {
  if (!quadBoundsKnown_) {
    Extent box;  // kept in registers over the quads
    for (const Command& command : commands_) {
      const auto* batch = std::get_if<render::QuadBatch>(&command.data);
      if (!batch) continue;
      for (const render::Quad& quad : batch->quads) {
        const render::Affine& m = quad.matrix;
        // The corner (0,0) maps to the translation alone. The quad's own x and y are left out
        // because they place its region in the bitmap, not on the display. All four corners are
        // needed, as the matrix may rotate or skew.
        box.include(m.tx, m.ty, 0);
        box.include(m.mapX(quad.width, 0), m.mapY(quad.width, 0), 0);
        box.include(m.mapX(0, quad.height), m.mapY(0, quad.height), 0);
        box.include(m.mapX(quad.width, quad.height), m.mapY(quad.width, quad.height), 0);
      }
    }
    quadBounds_ = box;
    quadBoundsKnown_ = true;
  }
  Extent all = bounds_;
  // Two opposite corners are enough to merge one box into another; an empty box is skipped, as its
  // zeros would pull in the origin.
  if (quadBounds_.has) {
    all.include(quadBounds_.minX, quadBounds_.minY, 0);
    all.include(quadBounds_.maxX, quadBounds_.maxY, 0);
  }
  if (!all.has) return geom::Rectangle();
  return geom::Rectangle(all.minX, all.minY, all.maxX - all.minX, all.maxY - all.minY);
}

} // namespace lumo::display
