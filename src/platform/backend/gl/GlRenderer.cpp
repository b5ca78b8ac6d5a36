/*
 * Draws quads, bitmaps, fills and triangles with OpenGL 2.1. Quads and bitmaps wait in vertices_
 * while texture, form, blend and clip stay the same; gather, appendQuad and flush handle that
 * queue. Fills, triangles and batches with their own shader flush first, then build their vertices
 * in the same array and draw at once. Remembered GL state (program, blend, scissor, layout,
 * constants) saves repeated calls, and beginFrame resets much of it. A frame runs from beginFrame
 * to endFrame, with the context current.
 */
#include "backend/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "backend/gl/FramePlacement.h"
#include "backend/gl/ProgramSources.h"
#include "backend/gl/QuadCut.h"
#include "render/PixelMath.h"
#include "render/QuadShaderSource.h"
#include "render/StateShading.h"
#include "render/TriangleWalk.h"
#include "runtime/Warning.h"

namespace backend::gl {

using render::Affine;
using render::BlendMode;
using render::FillRule;
using render::PixelClip;
using render::RenderState;

namespace {

// Geometry moves up and left by this many pixels (the rasteriser's sub-pixel step), so a pixel
// centre on a left or top edge is inside and one on a right or bottom edge outside, as in the
// software renderer, whatever rule the driver uses for ties.
constexpr double kEdgeNudge = 1.0 / 256;
// Texture coordinates (on 0…1) move by this much, so a centre that maps exactly onto a texel edge
// takes the texel after it under NEAREST (floor), as in the software renderer: a few times the
// error of interpolated coordinates, and far less than a texel of any texture.
constexpr double kTexelBias = 1.0 / (1 << 20);
// How far from an edge of a quad the rasteriser may decide coverage by it, in window pixels: the
// nudge, and the rounding of the corners to sub-pixel steps of drivers with as few as 4 bits.
constexpr double kRasterReach = 1.0 / 16;

// Strides count floats per vertex, and applyLayout's offsets and the writers below must agree with
// them: 2 + 2 + 1 = 5 for textured, 5 + 4 + 4 = 13 for coloured, 2 + 2 + 1 + 1 + 2 = 8 for points.
constexpr size_t kTexturedStride = 5;  // position, texture coordinate, alpha
constexpr size_t kColouredStride = 13;  // and colour multiplier, colour offset
constexpr size_t kSolidStride = 2;  // position
constexpr size_t kPointStride = 8;  // centre, texture coordinate of the top-left corner, alpha, side, texels spanned

// Reads the two leading numbers and ignores what follows, so "4.6.0 vendor" gives 4 and 6. GLSL
// minors have two digits: "1.20" gives 1 and 20, which is why the caller asks for 20 and not 2.
// Null or text that does not begin with a number fails.
bool versionAtLeast(const GLubyte* text, int major, int minor) {
  if (!text) return false;
  int gotMajor = 0, gotMinor = 0;
  if (std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", &gotMajor, &gotMinor) != 2) return false;
  return gotMajor > major || (gotMajor == major && gotMinor >= minor);
}

bool samePixelClip(const PixelClip& a, const PixelClip& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool finite(const Affine& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

// The quad's whole transform, or none for a quad that draws nothing (empty, not finite, flat).
std::optional<Affine> drawableTransform(const render::Quad& quad, const Affine& world) {
  // The comparisons are negated so that a NaN size fails them too.
  if (!(quad.width > 0) || !(quad.height > 0) || !std::isfinite(quad.width) || !std::isfinite(quad.height))
    return std::nullopt;
  // The quad's own matrix comes first and the owner's after it, so the result maps the quad's
  // corners straight to window pixels. Later code divides by this determinant, so zero and
  // non-finite ones stop here.
  Affine full = quad.matrix.then(world);
  const double det = full.determinant();
  if (det == 0 || !std::isfinite(det) || !finite(full)) return std::nullopt;
  return full;
}

} // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(std::string* reason) {
  std::unique_ptr<GlRenderer> renderer(new GlRenderer());
  if (!renderer->setUp(reason)) return nullptr;
  return renderer;
}

// On failure create drops the renderer, so the destructor runs on whatever was set up so far. The
// function table is emptied in the two early exits because the destructor takes an empty table to
// mean that there is nothing to delete.
bool GlRenderer::setUp(std::string* reason) {
  std::string missing;
  if (!gl_.load(&missing)) {
    if (reason) *reason = "the OpenGL entry point " + missing + " is missing";
    gl_ = GlFunctions{};
    return false;
  }
  const GLubyte* version = gl_.GetString(GL_VERSION);
  const GLubyte* language = gl_.GetString(GL_SHADING_LANGUAGE_VERSION);
  if (!versionAtLeast(version, 2, 1) || !versionAtLeast(language, 1, 20)) {
    if (reason)
      *reason = std::string("OpenGL 2.1 with GLSL 1.20 is needed, the context has ") +
                (version ? reinterpret_cast<const char*>(version) : "no version") + " / GLSL " +
                (language ? reinterpret_cast<const char*>(language) : "none");
    gl_ = GlFunctions{};
    return false;
  }
  textures_ = std::make_unique<TextureStore>(gl_);
  std::string log;
  // Entry 0 has to stay the built-in quad shader: programFor falls back to it, drawQuads
  // recognises it by address and drawTextured draws with it.
  programs_.push_back(ProgramEntry{render::kQuadVertexSource, render::kQuadFragmentSource, {}, false});
  if (!programs_[0].program.build(gl_, render::kQuadVertexSource, render::kQuadFragmentSource, &log)) {
    if (reason) *reason = "the built-in shaders do not compile: " + log;
    return false;
  }
  // Takes the smaller of the two upper limits, so a point size within it suits both kinds of
  // point. If the queries write nothing the limit stays 0, and asPoint then turns down every quad.
  GLfloat aliased[2] = {0, 0}, smooth[2] = {0, 0};
  gl_.GetFloatv(GL_ALIASED_POINT_SIZE_RANGE, aliased);
  gl_.GetFloatv(GL_SMOOTH_POINT_SIZE_RANGE, smooth);
  largestPoint_ = aliased[1] < smooth[1] ? aliased[1] : smooth[1];
  gl_.GenBuffers(1, &indexBuffer_);
  return true;
}

// Deletes GL names, so the context they were made in must be current.
GlRenderer::~GlRenderer() {
  if (!gl_.DeleteProgram) return;  // nothing was made
  textures_.reset();
  for (ProgramEntry& entry : programs_)
    if (entry.program.id) gl_.DeleteProgram(entry.program.id);
  if (solid_.id) gl_.DeleteProgram(solid_.id);
  for (QuadProgram& form : forms_)
    if (form.id) gl_.DeleteProgram(form.id);
  if (indexBuffer_) gl_.DeleteBuffers(1, &indexBuffer_);
}

// The scissor box and the frame's placement are measured from the drawable's height, as GL counts
// rows from the bottom. Once a height has been given, beginFrame stops using the frame's own
// height in its place.
void GlRenderer::setDrawableHeight(int32_t height) {
  drawableHeight_ = height > 0 ? height : 0;
  drawableGiven_ = true;
}

PixelClip GlRenderer::bounds() const { return {0, 0, frameWidth_, frameHeight_}; }

void GlRenderer::beginFrame(int32_t width, int32_t height, uint32_t backgroundRgb) {
  flush();  // a frame that was not ended
  frameWidth_ = width > 0 ? width : 0;
  frameHeight_ = height > 0 ? height : 0;
  if (!drawableGiven_) drawableHeight_ = frameHeight_;
  textures_->collect();
  // Once a frame, the state this renderer relies on, in case other code used the context.
  textures_->forgetBinding();
  // These are values no real state has, so the first program, blend function and scissor box of
  // the frame are sent. A clip cut to the frame has no negative edge and cannot equal the −1 box.
  currentProgram_ = ~GLuint(0);
  currentBlend_ = -1;
  currentScissor_ = {-1, -1, -1, -1};
  const FramePlacement frame = placeFrame(frameWidth_, frameHeight_, drawableHeight_);
  gl_.Viewport(frame.x, frame.y, frame.width, frame.height);
  // glClear obeys the scissor box, so with the test on it would clear no more than the last clip
  // of the previous frame.
  gl_.Disable(GL_SCISSOR_TEST);
  // Red is the high byte: 0x336699 gives 0x33 / 255 = 0.2, 0x66 / 255 = 0.4 and 0x99 / 255 = 0.6.
  gl_.ClearColor(static_cast<float>(backgroundRgb >> 16 & 0xFF) / 255.0f,
                 static_cast<float>(backgroundRgb >> 8 & 0xFF) / 255.0f, static_cast<float>(backgroundRgb & 0xFF) / 255.0f,
                 1.0f);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  // Lets clearsWholeFrame turn a first full-frame fill into another clear, until drawVertices or
  // drawPoints sets it.
  drawnSinceClear_ = false;
  gl_.Enable(GL_SCISSOR_TEST);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_STENCIL_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  blending_ = true;
  gl_.Enable(GL_VERTEX_PROGRAM_POINT_SIZE);
  gl_.Enable(GL_POINT_SPRITE);
  gl_.PointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_UPPER_LEFT);  // gl_PointCoord's (0, 0) at the top left
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
  // The vertex pointers are addresses in vertices_. With a buffer bound here GL would read them as
  // offsets into that buffer.
  gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
  currentLayout_ = Layout::NONE;
  // Stays bound for the whole frame: ensureIndices uploads into the bound buffer, and drawVertices
  // passes a null pointer that means offset 0 in it.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
}

void GlRenderer::endFrame() {
  flush();
#ifndef NDEBUG
  std::string errors = takeErrors();
  if (!errors.empty()) runtime::warn(runtime::WarningArea::Gl, "errors in the frame: " + errors);
#endif
}

// Maps window pixels, with y down, to clip space, with y up, after applying world; callers whose
// vertices are already in window pixels pass the identity. With a width of 640, x = 0 goes to −1
// and x = 640 to 1, both less the nudge of 2 / 256 / 640. An empty frame counts as 1 × 1 to avoid
// a division by zero.
void GlRenderer::clipMatrix(const Affine& world, float (&out)[6]) const {
  double w = frameWidth_ > 0 ? frameWidth_ : 1, h = frameHeight_ > 0 ? frameHeight_ : 1;
  Affine toClip{2 / w, 0, 0, -2 / h, -1 - 2 * kEdgeNudge / w, 1 + 2 * kEdgeNudge / h};
  Affine m = world.then(toClip);
  out[0] = static_cast<float>(m.a);
  out[1] = static_cast<float>(m.b);
  out[2] = static_cast<float>(m.c);
  out[3] = static_cast<float>(m.d);
  out[4] = static_cast<float>(m.tx);
  out[5] = static_cast<float>(m.ty);
}

// State changes, each only when the value differs.

void GlRenderer::useProgram(GLuint id) {
  if (currentProgram_ == id) return;
  currentProgram_ = id;
  gl_.UseProgram(id);
}

// False means that nothing can show, and the caller must skip its draw, since the scissor box is
// still the old one.
bool GlRenderer::applyClip(const PixelClip& clip) {
  PixelClip area = clip.intersect(bounds());
  if (area.isEmpty()) return false;
  if (samePixelClip(area, currentScissor_)) return true;
  currentScissor_ = area;
  // Turns a box with y down into GL's lower-left corner and size. In a drawable 480 high, a clip
  // from row 10 to 110 starts at 480 − 110 = 370 and is 100 high.
  gl_.Scissor(area.left, drawableHeight_ - area.bottom, area.right - area.left, area.bottom - area.top);
  return true;
}

void GlRenderer::applyBlend(BlendMode mode) {
  if (!blending_) {
    blending_ = true;
    gl_.Enable(GL_BLEND);
  }
  // Compares the mode that is really drawn, so two modes drawn alike cause no change of state.
  BlendMode drawn = render::drawnBlendMode(mode);
  if (currentBlend_ == static_cast<int32_t>(drawn)) return;
  currentBlend_ = static_cast<int32_t>(drawn);
  // Colours are premultiplied, hence GL_ONE for the source. For an opaque source of 0.5 over 0.8,
  // MULTIPLY gives 0.5 · 0.8 + 0.8 · 0 = 0.4 and SCREEN gives 0.5 + 0.8 · 0.5 = 0.9.
  switch (drawn) {
  case BlendMode::ADD: gl_.BlendFunc(GL_ONE, GL_ONE); break;
  case BlendMode::MULTIPLY: gl_.BlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
  case BlendMode::SCREEN: gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR); break;
  default: gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
  }
}

// Leaves currentBlend_ alone, because GL keeps the blend function while blending is off. The next
// applyBlend turns blending on again.
void GlRenderer::blendOff() {
  if (!blending_) return;
  blending_ = false;
  gl_.Disable(GL_BLEND);
}

void GlRenderer::enableArrays(uint32_t mask) {
  // Just the arrays whose state differs are touched: going from 0b00011 to 0b10011 leaves 0b10000,
  // a single enable of array 4. The loop ends once no changed bit is left.
  uint32_t changed = mask ^ enabledArrays_;
  for (GLuint i = 0; changed; ++i, changed >>= 1) {
    if (!(changed & 1)) continue;
    if (mask >> i & 1)
      gl_.EnableVertexAttribArray(i);
    else
      gl_.DisableVertexAttribArray(i);
    knownConstants_ = static_cast<uint16_t>(knownConstants_ & ~(1u << i));  // undefined after array draws
  }
  enabledArrays_ = mask;
}

void GlRenderer::applyLayout(Layout layout, const QuadProgram& program) {
  applyLayout(layout, program.id, program.position, program.textureCoord, program.alpha, program.colorMultiplier,
              program.colorOffset, program.side, program.extent);
}

void GlRenderer::applyLayout(Layout layout, GLuint program, GLint position, GLint textureCoord, GLint alpha,
                             GLint colorMultiplier, GLint colorOffset, GLint side, GLint extent) {
  const float* base = vertices_.data();
  // The address counts as well as the layout: growing vertices_ can move it, and GL would go on
  // reading the old memory. So vertices must be written, and the array grown, before this is
  // called.
  if (layout == currentLayout_ && program == layoutProgram_ && base == layoutBase_) return;
  currentLayout_ = layout;
  layoutProgram_ = program;
  layoutBase_ = base;
  size_t stride = layout == Layout::SOLID      ? kSolidStride
                  : layout == Layout::TEXTURED ? kTexturedStride
                  : layout == Layout::POINTS   ? kPointStride
                                               : kColouredStride;
  GLsizei bytes = static_cast<GLsizei>(stride * sizeof(float));
  uint32_t mask = 0;
  auto point = [&](GLint location, GLint size, size_t offset) {
    // The mask of enabled arrays and the remembered constants cover 16 attributes; an input that
    // is unused or beyond them gets no array.
    if (location < 0 || location >= 16) return;
    gl_.VertexAttribPointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE, bytes,
                            base + offset);
    mask |= 1u << location;
  };
  // Offsets are in floats from the start of a vertex. Slot 5 holds the colour multiplier in the
  // coloured layout but the side in the point layout.
  point(position, 2, 0);
  if (layout != Layout::SOLID) {
    point(textureCoord, 2, 2);
    point(alpha, 1, 4);
  }
  if (layout == Layout::COLOURED_QUADS) {
    point(colorMultiplier, 4, 5);
    point(colorOffset, 4, 9);
  }
  if (layout == Layout::POINTS) {
    point(side, 1, 5);
    point(extent, 2, 6);
  }
  enableArrays(mask);
}

void GlRenderer::setConstant(GLint location, float x, float y, float z, float w) {
  // Gives an attribute one value for the whole draw. It has an effect only while that attribute's
  // array is off, so applyLayout comes first; enableArrays also forgets the constants of arrays it
  // switches. Locations from 16 up are sent each time, as nothing is remembered for them.
  if (location < 0) return;
  if (location < 16) {
    auto bit = static_cast<uint16_t>(1u << location);
    float* known = constants_[location];
    if ((knownConstants_ & bit) && known[0] == x && known[1] == y && known[2] == z && known[3] == w) return;
    known[0] = x;
    known[1] = y;
    known[2] = z;
    known[3] = w;
    knownConstants_ = static_cast<uint16_t>(knownConstants_ | bit);
  }
  gl_.VertexAttrib4f(static_cast<GLuint>(location), x, y, z, w);
}

// The program must already be in use, since the first line may set a uniform in it. Alpha and
// colour go out as constant attributes, so the layout must be applied before this too.
void GlRenderer::setOwnerInputs(QuadProgram& program, const RenderState& state) {
  const render::ColorAdjust& color = state.color;
  program.lumoHasColorTransform.set(gl_, !color.isIdentity());
  setConstant(program.lumoAlpha, static_cast<float>(state.alpha), 0, 0, 1);
  setConstant(program.lumoColorMultiplier, static_cast<float>(color.mul[0]), static_cast<float>(color.mul[1]),
              static_cast<float>(color.mul[2]), static_cast<float>(color.mul[3]));
  setConstant(program.lumoColorOffset, static_cast<float>(color.off[0]), static_cast<float>(color.off[1]),
              static_cast<float>(color.off[2]), static_cast<float>(color.off[3]));
}

void GlRenderer::ensureIndices(size_t quads) {
  if (quads <= indexQuads_) return;
  // Grows to at least double, with a floor of 1024 quads, so a rising count causes few uploads.
  // From 0, 10 quads give 1024; from 1024, 1025 give 2048 and 5000 give 5000.
  size_t capacity = indexQuads_ * 2 > quads ? indexQuads_ * 2 : (quads > 1024 ? quads : 1024);
  std::vector<GLuint> indices(capacity * 6);
  for (size_t q = 0; q < capacity; ++q) {
    // The two triangles share the edge from (w, 0) to (0, h). Quad 1 has base 4 and gets 4, 5, 6
    // and 5, 7, 6. Code that writes corners must keep to this order.
    auto base = static_cast<GLuint>(4 * q);  // corners (0, 0), (w, 0), (0, h), (w, h)
    GLuint* out = indices.data() + 6 * q;
    out[0] = base;
    out[1] = base + 1;
    out[2] = base + 2;
    out[3] = base + 1;
    out[4] = base + 3;
    out[5] = base + 2;
  }
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
  indexQuads_ = capacity;
}

// Draws the first quads of vertices_ with the program, layout, texture and blending in force.
// Setting the flag stops a later full-frame fill from clearing away what is drawn here.
void GlRenderer::drawVertices(size_t quads) {
  drawnSinceClear_ = true;
  ensureIndices(quads);
  gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::drawPoints(size_t points) {
  drawnSinceClear_ = true;
  gl_.DrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points));
}

// Programs: the built-in quad shader, or a batch's own texts, compiled once per context.

QuadProgram* GlRenderer::formProgram(int form) {
  // Built at first use and tried once: after a failure each call returns null without compiling or
  // warning again, and flush drops the quads.
  QuadProgram& program = forms_[form];
  if (!formTried_[form]) {
    // Rows are picked by number. The first three must follow the values of Form, the rest the
    // kPointForm, kCutoutForm and kCutoutPointForm constants that flush passes.
    static const char* const sources[kForms][2] = {{kWindowQuadVertexSource, kPlainQuadFragmentSource},
                                                   {kWindowQuadVertexSource, kAlphaQuadFragmentSource},
                                                   {kColouredQuadVertexSource, kColouredQuadFragmentSource},
                                                   {kPointQuadVertexSource, kPointQuadFragmentSource},
                                                   {kWindowQuadVertexSource, kCutoutQuadFragmentSource},
                                                   {kPointQuadVertexSource, kCutoutPointFragmentSource}};
    formTried_[form] = true;
    std::string log;
    if (!program.build(gl_, sources[form][0], sources[form][1], &log))
      runtime::warn(runtime::WarningArea::Gl, "a built-in shader does not compile; what it draws is left out: " + log);
    currentProgram_ = ~GLuint(0);  // building uses the program
  }
  return program.id ? &program : nullptr;
}

int GlRenderer::builtInProgramsLinked() const {
  int linked = solid_.id ? 1 : 0;
  for (const QuadProgram& form : forms_) linked += form.id ? 1 : 0;
  return linked;
}

// Tried once, like formProgram. The remembered program is forgotten because a build may change the
// one in use.
SolidProgram* GlRenderer::solidProgram() {
  if (!solidTried_) {
    solidTried_ = true;
    std::string log;
    if (!solid_.build(gl_, &log))
      runtime::warn(runtime::WarningArea::Gl, "the fill shader does not compile; fills are left out: " + log);
    currentProgram_ = ~GLuint(0);
  }
  return solid_.id ? &solid_ : nullptr;
}

QuadProgram& GlRenderer::programFor(const std::shared_ptr<const render::ShaderProgram>& source) {
  if (!source || (source->vertexSource.empty() && source->fragmentSource.empty())) return programs_[0].program;
  // A shortcut for the same source twice in a row. lastSource_ shares ownership, so a new object
  // cannot turn up at the same address and be taken for the old one.
  if (source == lastSource_) return programs_[lastEntry_].program;
  size_t found = programs_.size();
  for (size_t i = 0; i < programs_.size(); ++i) {
    // Compares the texts, not the objects, so separate sources with equal texts share one linked
    // program.
    if (programs_[i].vertexSource == source->vertexSource && programs_[i].fragmentSource == source->fragmentSource) {
      found = i;
      break;
    }
  }
  if (found == programs_.size()) {
    programs_.push_back(ProgramEntry{source->vertexSource, source->fragmentSource, {}, false});
    ProgramEntry& entry = programs_.back();
    std::string log;
    if (!entry.program.build(gl_, entry.vertexSource, entry.fragmentSource, &log)) {
      runtime::warn(runtime::WarningArea::Gl, "a shader does not compile, drawing with the quad shader instead: " + log);
      // The entry stays in the list, so the same texts are found next time and neither compiled
      // nor warned about again; lastEntry_ then points to entry 0.
      entry.failed = true;
    }
    currentProgram_ = ~GLuint(0);  // building uses the program
  }
  lastSource_ = source;
  lastEntry_ = programs_[found].failed ? 0 : found;
  return programs_[lastEntry_].program;
}

// Quads and bitmaps.

namespace {

// The texel point at each corner is taken where the un-nudged geometry has it (see kEdgeNudge).
void texelShift(const Affine& full, const TextureStore::Texture& texture, double& u, double& v) {
  // Takes the nudge back through the inverse of the transform to get a shift in texels. At a scale
  // of 2, a = d = 2 and det = 4, so it is −(1 / 256) · 2 / 4 = −1 / 512 of a texel. The bias is
  // multiplied by the texture's size here because the callers divide by it. The determinant must
  // not be 0, which callers check beforehand.
  double det = full.determinant();
  u = kTexelBias * texture.width - kEdgeNudge * (full.d - full.c) / det;
  v = kTexelBias * texture.height - kEdgeNudge * (full.a - full.b) / det;
}

} // namespace

// Writes four vertices, so out needs room for 4 × stride floats. corners places them and full
// works out the texel shift. The two are the same for gathered quads; for a batch's own shader
// corners is the quad's matrix alone, as the world transform is in the uniform.
void GlRenderer::writeQuad(float* out, const Affine& full, const Affine& corners, double u, double v, double width,
                           double height, const TextureStore::Texture& texture, float alpha, const float* multiplier,
                           const float* offset, bool coloured) const {
  double textureWidth = texture.width, textureHeight = texture.height;
  double shiftU, shiftV;
  texelShift(full, texture, shiftU, shiftV);
  const double cornerU[4] = {0, width, 0, width};
  const double cornerV[4] = {0, 0, height, height};
  size_t stride = coloured ? kColouredStride : kTexturedStride;
  for (int k = 0; k < 4; ++k, out += stride) {
    out[0] = static_cast<float>(corners.mapX(cornerU[k], cornerV[k]));
    out[1] = static_cast<float>(corners.mapY(cornerU[k], cornerV[k]));
    out[2] = static_cast<float>((u + cornerU[k] + shiftU) / textureWidth);
    out[3] = static_cast<float>((v + cornerV[k] + shiftV) / textureHeight);
    out[4] = alpha;
    if (coloured)
      for (int i = 0; i < 4; ++i) {
        out[5 + i] = multiplier[i];
        out[9 + i] = offset[i];
      }
  }
}

// Tells whether one point sprite can stand in for the quad: upright, not mirrored, square on
// screen and within the driver's size limit. The coloured form is left out because the point
// layout has no room for colours.
bool GlRenderer::asPoint(Form form, const Affine& full, double width, double height, const PixelClip& clip) const {
  if (form == Form::COLOURED || full.b != 0 || full.c != 0 || !(full.a > 0)) return false;
  const double side = full.a * width;
  if (side != full.d * height || !(side >= 1) || side > largestPoint_) return false;
  const double halfSteps = side * 128;  // the half side in 1/256 pixel
  // The half side must be a whole number of 1/256 pixel steps. A side of 4.5 gives 576 and passes;
  // a side of 1.003 gives 128.384 and stays a quad.
  if (halfSteps != std::floor(halfSteps)) return false;
  const double left = full.tx - kEdgeNudge, top = full.ty - kEdgeNudge;
  // GL drops a point whole once its centre is outside the view, where a quad would still show a
  // part. So the centre may not lie left of or above the window, and the right and bottom edges
  // must be inside the clip.
  return left + side / 2 >= 0 && top + side / 2 >= 0 && left + side <= clip.right && top + side <= clip.bottom;
}

void GlRenderer::appendQuad(const Affine& full, double u, double v, double width, double height,
                            const TextureStore::Texture& texture, float alpha, const float* multiplier,
                            const float* offset) {
  // Reads the form and point flag that gather has just set, so gather must come first.
  const bool coloured = pending_.form == Form::COLOURED;
  const size_t floats = pending_.points ? kPointStride : 4 * (coloured ? kColouredStride : kTexturedStride);
  const size_t needed = (pending_.quads + 1) * floats;
  // Growing keeps the quads already waiting. With three textured quads pending, the next one
  // starts at float 3 · 4 · 5 = 60.
  if (vertices_.size() < needed) vertices_.resize(needed);
  float* out = vertices_.data() + pending_.quads * floats;
  ++pending_.quads;
  if (!pending_.points) {
    writeQuad(out, full, full, u, v, width, height, texture, alpha, multiplier, offset, coloured);
    return;
  }
  double shiftU, shiftV;
  texelShift(full, texture, shiftU, shiftV);
  const double side = full.a * width;
  // One vertex for the whole sprite: its centre, the texture coordinate of its top-left corner,
  // and the span in texture units that the coordinates cover across the side.
  out[0] = static_cast<float>(full.tx + side / 2);
  out[1] = static_cast<float>(full.ty + side / 2);
  out[2] = static_cast<float>((u + shiftU) / texture.width);
  out[3] = static_cast<float>((v + shiftV) / texture.height);
  out[4] = alpha;
  out[5] = static_cast<float>(side);
  out[6] = static_cast<float>(width / texture.width);
  out[7] = static_cast<float>(height / texture.height);
}

// Narrows the quad to the texels that can show and returns false when there are none. On entry and
// exit u and v are in the bitmap's own texels; the caller adds the place within the texture
// afterwards.
bool GlRenderer::trimToCover(const TextureStore::Placement& placed, Form form, bool smooth, Affine& full, double& u,
                             double& v, double& width, double& height) {
  // A colour offset can make transparent texels show.
  if (!placed.cover || form == Form::COLOURED) return true;
  const TextureStore::Texture& texture = *placed.texture;
  // Linear filtering mixes in texels up to half a texel away, so a smoothed quad has to keep that
  // much more around its visible part.
  const QuadReach reach{(smooth ? 0.5 : 0) + kTexelBias * std::max(texture.width, texture.height), kRasterReach};
  const std::optional<TexelRect> part = shownPart(*placed.cover, {u, v, width, height}, full, reach);
  if (!part) return false;
  const double dx = part->x - u, dy = part->y - v;
  // The smaller quad is still drawn from its own (0, 0), so the origin moves along by the texels
  // cut off. Cutting 3 columns at a scale of 2 adds 6 to tx, and the remaining texels stay on the
  // same pixels.
  full.tx += full.a * dx + full.c * dy;
  full.ty += full.b * dx + full.d * dy;
  u = part->x;
  v = part->y;
  width = part->width;
  height = part->height;
  return true;
}

bool GlRenderer::squareAsPoint(Form form, const render::Quad& quad, const Affine& full, const PixelClip& clip,
                               Affine& shown, double& u, double& v, double& width, double& height) const {
  // Trimming may leave an oblong, which a point cannot draw, so it is widened to its longer side
  // and slid back inside the quad. In a 16 × 16 quad at (0, 0), a part at (10, 2) of 6 × 12 gets
  // side 12 and left = min(10, 16 − 12) = 4, with top = min(2, 4) = 2.
  const double side = std::max(width, height);
  const double left = std::min(u, quad.x + quad.width - side), top = std::min(v, quad.y + quad.height - side);
  Affine square = full;
  square.tx += full.a * (left - quad.x) + full.c * (top - quad.y);
  square.ty += full.b * (left - quad.x) + full.d * (top - quad.y);
  if (!asPoint(form, square, side, side, clip)) return false;
  // The outputs are written only after asPoint has agreed; on false the caller still has its
  // trimmed quad.
  shown = square;
  u = left;
  v = top;
  width = height = side;
  return true;
}

// Decides whether a draw may go without blending. In NORMAL mode a source of alpha 1 simply
// replaces what is below, but smoothing or an alpha under 1 would make in-between values that need
// blending.
bool GlRenderer::cutsOut(const TextureStore::Placement& placed, bool smooth, Form form, float alpha, BlendMode blend) {
  return placed.cutout && !smooth && render::drawnBlendMode(blend) == BlendMode::NORMAL &&
         (form == Form::PLAIN || (form == Form::ALPHA && alpha == 1.0f));
}

void GlRenderer::gather(const TextureStore::Texture& texture, bool smooth, Form form, bool points, BlendMode blend,
                        const PixelClip& clip, bool quadCutsOut) {
  // Any difference in these values needs another GL state, so the waiting quads are drawn before
  // the new ones start. The texture is kept by address until the flush.
  auto drawn = static_cast<int32_t>(render::drawnBlendMode(blend));
  Pending& p = pending_;
  if (p.quads && (p.texture != &texture || p.smooth != smooth || p.form != form || p.points != points ||
                  p.blend != drawn || !samePixelClip(p.clip, clip)))
    flush();
  // A batch goes unblended only if each quad in it may; a single one that needs blending turns it
  // off for all. The first quad of a new batch starts afresh.
  p.cutout = (p.quads == 0 || p.cutout) && quadCutsOut;
  p.texture = &texture;
  p.smooth = smooth;
  p.form = form;
  p.points = points;
  p.blend = drawn;
  p.clip = clip;
}

void GlRenderer::flush() {
  if (!pending_.quads) return;
  size_t quads = pending_.quads;
  // Emptied before the early returns, so quads that cannot be drawn are dropped and not tried
  // again by the next flush. The vertices themselves stay in the array for this draw.
  pending_.quads = 0;
  if (!applyClip(pending_.clip)) return;
  const bool points = pending_.points, cutout = pending_.cutout;
  // The cut-out shaders take precedence over the plain and alpha forms; cutsOut has already ruled
  // out the coloured one.
  QuadProgram* built = formProgram(cutout ? (points ? kCutoutPointForm : kCutoutForm)
                                          : points ? kPointForm : static_cast<int>(pending_.form));
  if (!built) return;
  QuadProgram& program = *built;
  useProgram(program.id);
  applyLayout(points ? Layout::POINTS : pending_.form == Form::COLOURED ? Layout::COLOURED_QUADS : Layout::TEXTURED,
              program);
  float matrix[6];
  // The gathered vertices are in window pixels already, so the world transform is the identity.
  clipMatrix(Affine{}, matrix);
  program.matrix.set(gl_, matrix);
  textures_->bindPlaced(*pending_.texture, pending_.smooth);
  if (cutout)
    blendOff();
  else
    applyBlend(static_cast<BlendMode>(pending_.blend));
  if (points)
    drawPoints(quads);
  else
    drawVertices(quads);
}

void GlRenderer::drawQuads(const RenderState& state, const render::QuadBatch& batch) {
  if (batch.quads.empty()) return;
  PixelClip clip = state.clip.intersect(bounds());
  if (clip.isEmpty()) return;
  QuadProgram& program = programFor(batch.program);
  // Compares addresses, so a batch whose own shader failed to compile also takes the gathering
  // path, as programFor hands back entry 0 for it.
  if (&program == &programs_[0].program)
    gatherQuadRuns(state, batch, clip);
  else
    drawQuadRunsWith(program, state, batch, clip);
}

// Each run is gathered like a batch of its own, so runs on one atlas page go out as one draw.
void GlRenderer::gatherQuadRuns(const RenderState& state, const render::QuadBatch& batch, const PixelClip& clip) {
  float multiplier[4] = {1, 1, 1, 1};
  // A batch without transforms is plain even if its colour flag is set; its quads then use alpha
  // 1, ignoring both the owner's alpha and their own.
  Form form = !batch.hasTransform ? Form::PLAIN : batch.hasColorTransform ? Form::COLOURED : Form::ALPHA;
  float ownerAlpha = static_cast<float>(state.alpha);
  // A bitmap is placed at its first run; within one batch its place stays, so later runs of it
  // take the place found then.
  placements_.assign(batch.bitmaps.size(), RunPlacement{});
  batch.forEachRun([&](uint32_t index, const render::Texture& bitmap, const render::Quad* quads, size_t count) {
    RunPlacement& known = placements_[index];
    if (!known.tried) {
      known.tried = true;
      if (!textures_->placedAsIs(bitmap, batch.smooth)) flush();  // an upload goes before the draws that wait
      known.placement = textures_->place(bitmap, batch.smooth);
    }
    const std::optional<TextureStore::Placement>& placed = known.placement;
    // tried stays set after a failure, so later runs of the same bitmap in this batch are skipped
    // without another attempt.
    if (!placed) return;
    for (const render::Quad* quad = quads; quad != quads + count; ++quad) {
      std::optional<Affine> full = drawableTransform(*quad, state.world);
      if (!full) continue;
      const float alpha = form == Form::PLAIN ? 1.0f : ownerAlpha * quad->alpha;
      // True means that the quad is dealt with, even if nothing showed. It is tested before
      // trimming, so it sees the whole quad.
      if (drewOneColour(*placed, form, batch.smooth, *full, quad->width, quad->height, alpha, state.blend, clip))
        continue;
      double u = quad->x, v = quad->y, width = quad->width, height = quad->height;
      Affine shown = *full;
      if (cutsToCover_ && !trimToCover(*placed, form, batch.smooth, shown, u, v, width, height)) continue;
      // Tests the whole quad first. squareAsPoint then starts again from *full, because shown may
      // have been moved by trimming, and overwrites shown and the rectangle if a point will do.
      const bool point = asPoint(form, *full, quad->width, quad->height, clip) && quad->width == quad->height &&
                         squareAsPoint(form, *quad, *full, clip, shown, u, v, width, height);
      // Points have one program, the alpha form: texels times 1 are the texels as they are.
      gather(*placed->texture, batch.smooth, point ? Form::ALPHA : form, point, state.blend, clip,
             cutsOut(*placed, batch.smooth, form, alpha, state.blend));
      // Just red, green and blue come from the quad; the fourth multiplier stays 1.
      for (int i = 0; i < 3; ++i) multiplier[i] = quad->multiplier[i];
      // The rectangle becomes a place in the shared texture only here, after trimming has worked
      // in the bitmap's own texels.
      appendQuad(shown, placed->x + u, placed->y + v, width, height, *placed->texture, alpha, multiplier,
                 quad->offset);
    }
  });
}

// Draws a large quad of a bitmap with one known texel as a flat colour, without sampling a
// texture. False leaves the quad to the normal path; smoothed and coloured quads go there, as do
// small ones.
bool GlRenderer::drewOneColour(const TextureStore::Placement& placed, Form form, bool smooth, const Affine& full,
                               double width, double height, float alpha, BlendMode blend, const PixelClip& clip) {
  if (!placed.onlyTexel || form == Form::COLOURED || smooth ||
      !(std::abs(full.determinant()) * width * height >= kOneColourArea))
    return false;
  SolidProgram* program = solidProgram();
  if (!program) return false;
  // Two reasons to flush: the waiting quads belong underneath, and the corners below overwrite the
  // start of vertices_, where those quads are stored.
  flush();
  const uint32_t texel = *placed.onlyTexel;
  if (texel == 0 || !applyClip(clip)) return true;  // transparent black leaves every pixel as it is
  if (vertices_.size() < 4 * kSolidStride) vertices_.resize(4 * kSolidStride);
  const double cornerU[4] = {0, width, 0, width}, cornerV[4] = {0, 0, height, height};
  for (int k = 0; k < 4; ++k) {
    vertices_[k * kSolidStride] = static_cast<float>(full.mapX(cornerU[k], cornerV[k]));
    vertices_[k * kSolidStride + 1] = static_cast<float>(full.mapY(cornerU[k], cornerV[k]));
  }
  // Scales all four channels, as the colour is premultiplied. A texel of 0xFF0000FF at alpha 0.5
  // gives R = 0.5, G = 0, B = 0, A = 0.5.
  auto channel = [&](int shift) { return static_cast<float>(texel >> shift & 0xFF) / 255.0f * alpha; };
  const float value[4] = {channel(0), channel(8), channel(16), channel(24)};  // R, G, B, A bytes as GL reads them
  useProgram(program->id);
  float matrix[6];
  clipMatrix(Affine{}, matrix);
  program->matrix.set(gl_, matrix);
  program->color.set(gl_, value);
  applyLayout(Layout::SOLID, program->id, program->position, -1, -1, -1, -1);
  if (cutsOut(placed, smooth, form, alpha, blend))
    blendOff();
  else
    applyBlend(blend);
  drawVertices(1);
  return true;
}

// A shader of the batch's own: its texts see owner space and each run's bitmap's own texture, one
// draw per run.
void GlRenderer::drawQuadRunsWith(QuadProgram& program, const RenderState& state, const render::QuadBatch& batch,
                                  const PixelClip& clip) {
  const bool coloured = batch.hasColorTransform;
  const float one[4] = {1, 1, 1, 1};
  float multiplier[4] = {1, 1, 1, 1};
  const size_t stride = coloured ? kColouredStride : kTexturedStride;
  // Each run below writes from the start of vertices_, so what waits there has to be drawn first.
  flush();
  batch.forEachRun([&](uint32_t, const render::Texture& bitmap, const render::Quad* quads, size_t count) {
    const TextureStore::Texture* texture = textures_->bind(bitmap, batch.smooth, false);
    if (!texture) return;
    size_t needed = count * 4 * stride;
    if (vertices_.size() < needed) vertices_.resize(needed);
    // Counts the quads really written. Undrawable ones are left out and the rest packed together,
    // so the first drawn × 4 vertices are valid.
    size_t drawn = 0;
    for (const render::Quad* quad = quads; quad != quads + count; ++quad) {
      const std::optional<Affine> full = drawableTransform(*quad, state.world);
      if (!full) continue;
      for (int i = 0; i < 3; ++i) multiplier[i] = quad->multiplier[i];
      // The vertices carry the quad's alpha alone. The owner's goes to lumo_Alpha through
      // setOwnerInputs, where the gathering path multiplies the two beforehand.
      writeQuad(vertices_.data() + drawn * 4 * stride, *full, quad->matrix, quad->x, quad->y, quad->width,
                quad->height, *texture, quad->alpha, coloured ? multiplier : one, quad->offset, coloured);
      ++drawn;
    }
    if (drawn == 0 || !applyClip(clip)) return;
    useProgram(program.id);
    // The layout first: a constant attribute is only kept while its array is off.
    applyLayout(coloured ? Layout::COLOURED_QUADS : Layout::TEXTURED, program.id, program.position,
                program.textureCoord, program.alpha, program.colorMultiplier, program.colorOffset);
    float matrix[6];
    clipMatrix(state.world, matrix);
    program.matrix.set(gl_, matrix);
    setOwnerInputs(program, state);
    program.hasTransform.set(gl_, batch.hasTransform);
    program.hasColorTransform.set(gl_, coloured);
    program.setTextureSize(gl_, static_cast<float>(texture->width), static_cast<float>(texture->height));
    applyBlend(state.blend);
    drawVertices(drawn);
  });
}

// Bitmaps: one quad of the whole bitmap, shaded like a coloured quad with the object's colour
// transform (all four multipliers) and alpha.

void GlRenderer::drawBitmap(const RenderState& state, const render::Texture& bitmap, bool smoothing) {
  PixelClip clip = state.clip.intersect(bounds());
  if (clip.isEmpty()) return;
  const Affine& full = state.world;
  double det = full.determinant();
  if (det == 0 || !std::isfinite(det) || !finite(full)) return;
  bool smooth = smoothing || state.smoothing;
  // Placing the bitmap may upload into a texture that waiting quads still read, so they are drawn
  // first.
  if (!textures_->placedAsIs(bitmap, smooth)) flush();
  std::optional<TextureStore::Placement> placed = textures_->place(bitmap, smooth);
  if (!placed) return;
  const render::ColorAdjust& color = state.color;
  const Form form = color.isIdentity() ? Form::ALPHA : Form::COLOURED;
  const double width = bitmap.textureWidth(), height = bitmap.textureHeight();
  const float alpha = static_cast<float>(state.alpha);
  // The whole bitmap is tested and drawn, without the trimming or flat-colour steps that quads go
  // through. gather may flush, so it has to come before appendQuad picks the slot to write.
  gather(*placed->texture, smooth, form, asPoint(form, full, width, height, clip), state.blend, clip,
         cutsOut(*placed, smooth, form, alpha, state.blend));
  float multiplier[4], offset[4];
  for (int i = 0; i < 4; ++i) {
    multiplier[i] = static_cast<float>(color.mul[i]);
    offset[i] = static_cast<float>(color.off[i]);
  }
  appendQuad(full, placed->x, placed->y, width, height, *placed->texture, alpha, multiplier, offset);
}

// Draws textured rectangles already in vertices_. The caller must have bound the texture and
// applied the clip; state.world must map the stored positions to the window.
void GlRenderer::drawTextured(const RenderState& state, const TextureStore::Texture& texture, size_t quads) {
  double width = texture.width, height = texture.height;
  QuadProgram& program = programs_[0].program;
  useProgram(program.id);
  // The colour inputs are passed as −1, which keeps their arrays off so that the constants set
  // below take effect.
  applyLayout(Layout::TEXTURED, program.id, program.position, program.textureCoord, program.alpha, -1, -1);
  float matrix[6];
  clipMatrix(state.world, matrix);
  program.matrix.set(gl_, matrix);
  setOwnerInputs(program, state);
  bool coloured = !state.color.isIdentity();
  program.hasTransform.set(gl_, true);
  program.hasColorTransform.set(gl_, coloured);
  program.setTextureSize(gl_, static_cast<float>(width), static_cast<float>(height));
  if (coloured) {
    const render::ColorAdjust& color = state.color;
    setConstant(program.colorMultiplier, static_cast<float>(color.mul[0]), static_cast<float>(color.mul[1]),
                static_cast<float>(color.mul[2]), static_cast<float>(color.mul[3]));
    setConstant(program.colorOffset, static_cast<float>(color.off[0]), static_cast<float>(color.off[1]),
                static_cast<float>(color.off[2]), static_cast<float>(color.off[3]));
  }
  applyBlend(state.blend);
  drawVertices(quads);
}

// Fills and triangles: the software renderer's spans, as rectangles.

void GlRenderer::collectSpans(FillRule rule, const PixelClip& clip) {
  // Joins a span to the one before it when the columns match and the rows touch: columns 2 to 9 on
  // rows 5 and 6 become one rectangle from (2, 5) to (9, 7). Right and bottom ends are exclusive.
  // Only the last rectangle is compared, so rows with several spans do not join.
  rasterizer_.forEachSpan(rule, clip, [&](int32_t y, int32_t x0, int32_t x1) {
    if (!spans_.empty()) {
      SpanRect& last = spans_.back();
      if (last.x0 == x0 && last.x1 == x1 && last.y1 == y) {  // the same columns one row down
        last.y1 = y + 1;
        return;
      }
    }
    spans_.push_back({x0, y, x1, y + 1});
  });
}

void GlRenderer::appendSolidRects() {
  // Appends after the quadsBuilt_ rectangles already there and then empties spans_. For triangles
  // this keeps the spans of one from merging with those of the next.
  size_t needed = (quadsBuilt_ + spans_.size()) * 4 * kSolidStride;
  if (vertices_.size() < needed) vertices_.resize(needed);
  float* out = vertices_.data() + quadsBuilt_ * 4 * kSolidStride;
  for (const SpanRect& r : spans_) {
    const float xs[4] = {float(r.x0), float(r.x1), float(r.x0), float(r.x1)};
    const float ys[4] = {float(r.y0), float(r.y0), float(r.y1), float(r.y1)};
    for (int k = 0; k < 4; ++k, out += kSolidStride) {
      out[0] = xs[k];
      out[1] = ys[k];
    }
  }
  quadsBuilt_ += spans_.size();
  spans_.clear();
}

void GlRenderer::appendTexturedRects(const Affine& windowToTexels, const TextureStore::Texture& texture) {
  size_t needed = (quadsBuilt_ + spans_.size()) * 4 * kTexturedStride;
  if (vertices_.size() < needed) vertices_.resize(needed);
  float* out = vertices_.data() + quadsBuilt_ * 4 * kTexturedStride;
  double width = texture.width, height = texture.height;
  for (const SpanRect& r : spans_) {
    const double xs[4] = {double(r.x0), double(r.x1), double(r.x0), double(r.x1)};
    const double ys[4] = {double(r.y0), double(r.y0), double(r.y1), double(r.y1)};
    for (int k = 0; k < 4; ++k, out += kTexturedStride) {
      // The drawn geometry sits the nudge up and left of these corners, so the texel position is
      // taken there too. The positions written stay un-nudged, as clipMatrix applies the nudge.
      double px = xs[k] - kEdgeNudge, py = ys[k] - kEdgeNudge;
      out[0] = static_cast<float>(xs[k]);
      out[1] = static_cast<float>(ys[k]);
      out[2] = static_cast<float>(windowToTexels.mapX(px, py) / width + kTexelBias);
      out[3] = static_cast<float>(windowToTexels.mapY(px, py) / height + kTexelBias);
      // The alpha of the object reaches the shader through setOwnerInputs, so the vertices carry
      // 1.
      out[4] = 1.0f;
    }
  }
  quadsBuilt_ += spans_.size();
  spans_.clear();
}

void GlRenderer::drawSolid(const RenderState& state, uint32_t rgb, double alpha, size_t quads) {
  // The object's state is folded into the colour here, so the solid shader needs no owner inputs.
  render::Colour colour = render::solidColour(rgb, alpha, state);
  if (!solidProgram()) return;
  useProgram(solid_.id);
  float matrix[6];
  clipMatrix(Affine{}, matrix);
  solid_.matrix.set(gl_, matrix);
  const float value[4] = {colour.r, colour.g, colour.b, colour.a};
  solid_.color.set(gl_, value);
  applyLayout(Layout::SOLID, solid_.id, solid_.position, -1, -1, -1, -1);
  applyBlend(state.blend);
  drawVertices(quads);
}

// An opaque fill over the whole frame before anything else is drawn (a camera's background) leaves
// what a clear to its colour leaves; the driver clears far faster than it shades every pixel.
bool GlRenderer::clearsWholeFrame(const RenderState& state, FillRule rule, const render::Colour& colour,
                                  const PixelClip& clip) {
  // Waiting quads count as drawn: a clear now would come before them, although they were asked for
  // earlier.
  if (drawnSinceClear_ || pending_.quads || colour.a != 1.0f) return false;
  if (render::drawnBlendMode(state.blend) != BlendMode::NORMAL) return false;
  if (clip != bounds() || !rasterizer_.covers(rule, clip)) return false;
  // A clear is cut to the scissor box, which may still be a smaller one from earlier. Turning the
  // test off and on leaves the box itself unchanged, so currentScissor_ stays correct.
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.ClearColor(colour.r, colour.g, colour.b, 1.0f);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  gl_.Enable(GL_SCISSOR_TEST);
  return true;
}

// Fills what rasterizer_ holds, so the contours must be added first. It starts the rectangle count
// over, which overwrites vertices_; fillPath has flushed by then.
void GlRenderer::fillRasterized(const RenderState& state, const render::Paint& paint, FillRule rule) {
  PixelClip clip = state.clip.intersect(bounds());
  quadsBuilt_ = 0;
  spans_.clear();
  if (paint.kind == render::Paint::Kind::SOLID) {
    if (clearsWholeFrame(state, rule, render::solidColour(paint.rgb, paint.alpha, state), clip)) return;
    collectSpans(rule, clip);
    appendSolidRects();
    if (quadsBuilt_ && applyClip(clip)) drawSolid(state, paint.rgb, paint.alpha, quadsBuilt_);
    return;
  }
  if (!paint.bitmap) return;
  const TextureStore::Texture* texture =
      textures_->bind(*paint.bitmap, paint.smooth || state.smoothing, paint.repeat);
  if (!texture) return;
  collectSpans(rule, clip);
  // The paint's matrix followed by world takes texels to window pixels; the inverse finds the
  // texel for each rectangle corner.
  appendTexturedRects(paint.matrix.then(state.world).inverse(), *texture);
  if (!quadsBuilt_ || !applyClip(clip)) return;
  RenderState windowSpace = state;
  // The rectangles are in window pixels, so leaving world in place would apply it twice. The copy
  // keeps the alpha, colour and blend mode.
  windowSpace.world = Affine{};
  drawTextured(windowSpace, *texture, quadsBuilt_);
}

void GlRenderer::fillPath(const RenderState& state, const render::PathFill& path) {
  flush();
  // Written as a negation so that a NaN alpha draws nothing either.
  if (path.paint.kind == render::Paint::Kind::SOLID && !(path.paint.alpha > 0)) return;
  rasterizer_.clear();
  size_t start = 0;
  size_t total = path.points.size() / 2;
  for (uint32_t end : path.contourEnds) {
    // Ends are counted in points, and one past the last point is cut back. With 8 points and ends
    // 4, 3, 10, the contours are points 0 to 4 and 4 to 8; the 3 lies before the current start and
    // adds none.
    size_t stop = end < total ? end : total;
    if (stop > start) {
      windowPoints_.resize(2 * (stop - start));
      for (size_t i = start; i < stop; ++i) {
        double x = path.points[2 * i], y = path.points[2 * i + 1];
        // Points are transformed before rasterising, so coverage is worked out in window pixels at
        // any scale or rotation.
        windowPoints_[2 * (i - start)] = state.world.mapX(x, y);
        windowPoints_[2 * (i - start) + 1] = state.world.mapY(x, y);
      }
      rasterizer_.addContour(windowPoints_.data(), stop - start);
    }
    start = stop > start ? stop : start;
  }
  fillRasterized(state, path.paint, path.rule);
}

void GlRenderer::drawTriangles(const RenderState& state, const render::TriangleBatch& batch) {
  flush();
  const render::Paint& paint = batch.paint;
  bool solid = paint.kind == render::Paint::Kind::SOLID;
  if (solid && !(paint.alpha > 0)) return;
  PixelClip clip = state.clip.intersect(bounds());
  const TextureStore::Texture* texture = nullptr;
  if (!solid) {
    if (!paint.bitmap) return;
    texture = textures_->bind(*paint.bitmap, paint.smooth || state.smoothing, paint.repeat);
    if (!texture) return;
  }
  // Used for triangles without texture coordinates of their own, which then show the bitmap as the
  // paint's matrix lays it.
  Affine paintInverse = paint.matrix.then(state.world).inverse();
  quadsBuilt_ = 0;
  spans_.clear();
  int32_t textureWidth = texture ? texture->width : 0, textureHeight = texture ? texture->height : 0;
  render::forEachTriangle(batch, state.world, textureWidth, textureHeight,
                          [&](const double window[6], const double* texels) {
    // Each triangle is covered on its own: overlapping triangles composite twice, as in software.
    rasterizer_.clear();
    rasterizer_.addContour(window, 3);
    if (solid) {
      collectSpans(FillRule::NON_ZERO, clip);
      appendSolidRects();
      return;
    }
    Affine windowToTexels = paintInverse;
    // A triangle with its own texture coordinates gets its own map; if none can be found, it is
    // left out and the others go on.
    if (texels && !render::triangleWindowToTexels(window, texels, windowToTexels)) return;
    collectSpans(FillRule::NON_ZERO, clip);
    appendTexturedRects(windowToTexels, *texture);
  });
  // All the triangles go out in a single draw. GL blends primitives in index order, so later
  // triangles still land on top of earlier ones.
  if (!quadsBuilt_ || !applyClip(clip)) return;
  if (solid) {
    drawSolid(state, paint.rgb, paint.alpha, quadsBuilt_);
    return;
  }
  RenderState windowSpace = state;
  windowSpace.world = Affine{};
  drawTextured(windowSpace, *texture, quadsBuilt_);
}

// Reading back and errors.

render::Surface GlRenderer::readFrame() {
  // Quads still waiting are not in the framebuffer yet, so they are drawn before the pixels are
  // read.
  flush();
  render::Surface frame(frameWidth_, frameHeight_);
  if (frameWidth_ == 0 || frameHeight_ == 0) return frame;
  std::vector<uint32_t> rows(static_cast<size_t>(frameWidth_) * static_cast<size_t>(frameHeight_));
  const FramePlacement placed = placeFrame(frameWidth_, frameHeight_, drawableHeight_);
  gl_.ReadPixels(placed.x, placed.y, placed.width, placed.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  for (int32_t y = 0; y < frameHeight_; ++y) {  // GL's rows run bottom to top
    // In a frame of 480 rows, row 0 of the result is row 479 of what was read. A pixel is 4 bytes,
    // so the pack alignment of 4 set in beginFrame adds no padding between rows.
    const uint32_t* in = rows.data() + static_cast<size_t>(frameHeight_ - 1 - y) * static_cast<size_t>(frameWidth_);
    std::copy(in, in + frameWidth_, frame.row(y));
  }
  return frame;
}

std::string GlRenderer::takeErrors() {
  std::string text;
  // glGetError hands out one recorded error per call, so it is asked until none is left. The limit
  // of 32 ends the loop on a context that keeps reporting an error. Two errors read like "0x0500,
  // 0x0502", and no error gives an empty string.
  for (int i = 0; i < 32; ++i) {
    GLenum error = gl_.GetError();
    if (error == GL_NO_ERROR) break;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", error);
    if (!text.empty()) text += ", ";
    text += code;
  }
  return text;
}

} // namespace backend::gl
