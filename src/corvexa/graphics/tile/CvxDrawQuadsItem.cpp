/*
 * Collects quads from several graphics and draws them with one shader fill. After start, the
 * caller selects a graphic with useGraphic or useGraphicOf and, if that returns true, adds its
 * quads with addQuad. The selection is the index current_, which addQuad writes into the runs and
 * render resolves through a bitmap list built in the order of sheets.
 */
#include "corvexa/graphics/tile/CvxDrawQuadsItem.h"

#include "corvexa/CvxCamera.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/frames/CvxFrame.h"
#include "lumo/display/Sprite.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Matrix.h"
#include "runtime/Exception.h"

namespace corvexa::graphics::tile {

namespace {

// How many of the batch's last graphics a new one is looked for among: enough for sprites that
// take turns among a few sheets, and no search through hundreds of one-off graphics.
constexpr size_t kGraphicsSearched = 16;

// The value array is created on first use; a uniform needs just element 0.
void setUniform(const CvxGraphicsShader::Parameter<bool>& parameter, bool value) {
  if (!parameter->value) parameter->value = std::make_shared<runtime::Array<bool>>();
  parameter->value->set(0, value);
}

// Compares ownership without locking, which spares the reference count updates for each quad.
bool sameOwner(const std::weak_ptr<CvxGraphic>& a, const std::shared_ptr<CvxGraphic>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

void CvxDrawQuadsItem::start(std::shared_ptr<CvxGraphic> graphic) {
  graphics = graphic;
  sheets.clear();
  sheets.push_back(std::move(graphic));
  current_ = 0;
}

// A batch shader replaces the graphics' own, so any graphic fits; otherwise both need shaders with
// the same program.
bool CvxDrawQuadsItem::drawsAlike(const CvxGraphic& graphic) const {
  if (shader) return true;
  return graphics && graphics->shader && graphic.shader &&
         graphic.shader->_program() == graphics->shader->_program();
}

bool CvxDrawQuadsItem::useGraphic(const std::shared_ptr<CvxGraphic>& graphic) {
  if (sheets.empty()) return false;
  if (sheets[current_] == graphic) return true;
  if (!graphic || !drawsAlike(*graphic)) return false;
  const size_t count = sheets.size();
  // Searches from the newest sheet back: with 20 sheets it visits 19 down to 4. A graphic further
  // back is appended again under a new index.
  for (size_t i = count; i-- > (count > kGraphicsSearched ? count - kGraphicsSearched : 0);)
    if (sheets[i] == graphic) {
      current_ = static_cast<uint32_t>(i);
      return true;
    }
  sheets.push_back(graphic);
  // The old size is the index of the sheet just appended.
  current_ = static_cast<uint32_t>(count);
  return true;
}

bool CvxDrawQuadsItem::useGraphicOf(const frames::CvxFrame& frame) {
  // The same graphic is the same owner; a parent that is gone has none and takes the general road.
  const std::weak_ptr<CvxGraphic>& parent = frame.parent;
  if (sheets.empty() || parent.expired()) return useGraphic(parent.lock());
  if (sameOwner(parent, sheets[current_])) return true;
  const size_t count = sheets.size();
  for (size_t i = count; i-- > (count > kGraphicsSearched ? count - kGraphicsSearched : 0);)
    if (sameOwner(parent, sheets[i])) {
      current_ = static_cast<uint32_t>(i);
      return true;
    }
  return useGraphic(parent.lock());
}

// The colour flags must be set before quads are added, because multipliers and offsets are copied
// only when one of them is on; alpha is copied with any transform.
void CvxDrawQuadsItem::addQuad(const frames::CvxFrame& frame, const lumo::geom::Matrix& matrix,
                               const lumo::geom::ColorTransform* transform) {
  if (!frame.frame) runtime::throwNullAccess();
  const math::CvxRect& region = *frame.frame;
  Quad& quad = quads.emplace_back();
  quad.x = region.x;
  quad.y = region.y;
  quad.width = region.width;
  quad.height = region.height;
  quad.matrix = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
  if (transform) {
    quad.alpha = static_cast<float>(transform->alphaMultiplier);
    if (colored || hasColorOffsets) {
      quad.multiplier[0] = static_cast<float>(transform->redMultiplier);
      quad.multiplier[1] = static_cast<float>(transform->greenMultiplier);
      quad.multiplier[2] = static_cast<float>(transform->blueMultiplier);
      quad.offset[0] = static_cast<float>(transform->redOffset);
      quad.offset[1] = static_cast<float>(transform->greenOffset);
      quad.offset[2] = static_cast<float>(transform->blueOffset);
      quad.offset[3] = static_cast<float>(transform->alphaOffset);
    }
  }
  // Only an unbroken sequence extends a run: quads from sheets 0, 0, 1, 0 give the runs (0, 0, 2),
  // (1, 2, 1) and (0, 3, 1), as sheet, first quad and count.
  if (!runs.empty() && runs.back().bitmap == current_)
    runs.back().count++;
  else
    runs.push_back({current_, static_cast<uint32_t>(quads.size() - 1), 1});
}

void CvxDrawQuadsItem::render(CvxCamera& camera) {
  if (quads.empty()) return;
  if (!graphics || !camera.canvas) runtime::throwNullAccess();
  const CvxGraphicsShader::Ptr& drawShader = shader ? shader : graphics->shader;
  if (!drawShader) runtime::throwNullAccess();
  // One bitmap per sheet in the same order, so the indices stored in the runs stay valid here.
  bitmaps_.clear();
  for (const std::shared_ptr<CvxGraphic>& sheet : sheets) {
    if (!sheet) runtime::throwNullAccess();
    bitmaps_.push_back(sheet->get_bitmap());
  }
  // The shader may be shared with other batches, so its input, filter and uniforms are set before
  // every fill.
  drawShader->bitmap->input = graphics->get_bitmap();
  drawShader->bitmap->filter = camera.antialiasing || antialiasing ? lumo::display::ShaderFilter::LINEAR
                                                                   : lumo::display::ShaderFilter::NEAREST;
  setUniform(drawShader->hasTransform, true);
  setUniform(drawShader->hasColorTransform, colored || hasColorOffsets);
  lumo::display::Graphics& target = *camera.canvas->get_graphics();
  target.overrideBlendMode(blend);
  target.beginShaderFill(drawShader, nullptr);
  target._drawQuadRuns(quads, runs, bitmaps_);
  // Counted last, so an empty batch adds no draw call.
  CvxDrawBaseItem::render(camera);
}

void CvxDrawQuadsItem::reset() {
  CvxDrawBaseItem::reset();
  sheets.clear();
  quads.clear();
  runs.clear();
  bitmaps_.clear();
  // The index must return to 0 along with the emptied sheets, or it would point past the end of a
  // refilled list.
  current_ = 0;
}

} // namespace corvexa::graphics::tile
