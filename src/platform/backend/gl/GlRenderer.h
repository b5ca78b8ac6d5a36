#pragma once
// The drawing model of the software renderer on OpenGL 2.1. Quads, bitmaps and bitmap fills draw
// through the quad shader from client-side vertex arrays (the driver streams them; a buffer store
// per small draw costs more). Quad batches of the built-in shader and bitmaps are gathered, their
// corners in window pixels, and drawn in one call for as long as texture (an atlas page holds
// many bitmaps), filter, shader form, blend and clip stay the same;
// fills and solid triangles are cut into the shared rasterizer's pixel spans, so coverage
// is the same pixel for pixel. The frame sits at the top left of the framebuffer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/gl/GlFunctions.h"
#include "backend/gl/GlPrograms.h"
#include "backend/gl/TextureStore.h"
#include "render/PolygonRasterizer.h"
#include "render/Renderer.h"
#include "render/Surface.h"

namespace render {
struct Colour;
}

namespace backend::gl {

class GlRenderer : public render::Renderer {
public:
  // Needs the window's context current; null and why when GL 2.1 with GLSL 1.20 cannot be had.
  static std::unique_ptr<GlRenderer> create(std::string* reason);
  // Frees its programs, buffers and textures; the context must still be current.
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // The framebuffer's height in pixels (by default the frame's own): the frame is drawn at its
  // top left (FramePlacement.h), and GL counts rows from the bottom.
  void setDrawableHeight(int32_t height);

  render::PixelClip bounds() const override;
  void beginFrame(int32_t width, int32_t height, uint32_t backgroundRgb) override;
  void drawBitmap(const render::RenderState& state, const render::Texture& bitmap,
                  bool smoothing) override;
  void fillPath(const render::RenderState& state, const render::PathFill& path) override;
  void drawQuads(const render::RenderState& state, const render::QuadBatch& batch) override;
  void drawTriangles(const render::RenderState& state, const render::TriangleBatch& batch) override;
  void endFrame() override;

  // Between frames, with the context current: a texture made ahead for a large bitmap expected
  // soon, a large bitmap uploaded ahead of its first draw, and the textures made ahead that no
  // bitmap took dropped (TextureStore::reserve).
  void reserveTexture(int32_t width, int32_t height) { textures_->reserve(width, height); }
  void uploadTexture(const render::Texture& bitmap) { textures_->upload(bitmap); }
  void dropReservedTextures() { textures_->dropReserved(); }

  // The frame as drawn so far (before the swap), read back premultiplied, top row first.
  render::Surface readFrame();
  // Every GL call goes through this table; tests wrap entries to count calls.
  GlFunctions& functions() { return gl_; }
  const TextureStore& textures() const { return *textures_; }
  // The GL errors raised since the last call, as text; empty when there were none.
  std::string takeErrors();
  // The built-in programs linked so far beside the quad shader (each when first drawn with).
  int builtInProgramsLinked() const;
  // Whether quads are cut to where their texels can show (see trimToCover), as by default; off,
  // each is drawn whole, which gives the same pixels: tests compare the two.
  void setCutsToCover(bool cuts) { cutsToCover_ = cuts; }

private:
  // How the vertex array is laid out; attribute pointers are set again only when it or its storage changes.
  enum class Layout { NONE, SOLID, TEXTURED, COLOURED_QUADS, POINTS };
  struct ProgramEntry {
    std::string vertexSource;
    std::string fragmentSource;
    QuadProgram program;
    bool failed = false;
  };
  // A run of covered pixels [x0, x1) × [y0, y1) in window pixels.
  struct SpanRect {
    int32_t x0, y0, x1, y1;
  };

  GlRenderer() = default;
  bool setUp(std::string* reason);

  QuadProgram& programFor(const std::shared_ptr<const render::ShaderProgram>& source);
  void useProgram(GLuint id);
  bool applyClip(const render::PixelClip& clip);  // false: nothing can show
  void applyBlend(render::BlendMode mode);  // with blending on
  void blendOff();
  void applyLayout(Layout layout, const QuadProgram& program);
  void applyLayout(Layout layout, GLuint program, GLint position, GLint textureCoord, GLint alpha,
                   GLint colorMultiplier, GLint colorOffset, GLint side = -1, GLint extent = -1);
  void enableArrays(uint32_t mask);
  void setConstant(GLint location, float x, float y, float z, float w);
  void setOwnerInputs(QuadProgram& program, const render::RenderState& state);
  // The built-in shader's forms, for quads in window pixels.
  enum class Form { PLAIN, ALPHA, COLOURED };
  struct Pending {
    const TextureStore::Texture* texture = nullptr;
    bool smooth = false;
    Form form = Form::ALPHA;
    int32_t blend = -1;
    bool points = false;  // gathered as point sprites
    render::PixelClip clip;
    size_t quads = 0;
    bool cutout = true;  // every quad gathered a cut-out drawn as it is (see cutsOut)
  };
  // Starts gathering quads of this state, drawing what was gathered under another first; a quad
  // that cutsOut keeps the batch a cut-out.
  void gather(const TextureStore::Texture& texture, bool smooth, Form form, bool points, render::BlendMode blend,
              const render::PixelClip& clip, bool quadCutsOut);
  // The quad (u, v, width, height) cut down to the part that can draw anything (QuadCut.h), its
  // transform moved to the part's corner; false when nothing of it shows. Not coloured quads only.
  static bool trimToCover(const TextureStore::Placement& placed, Form form, bool smooth, render::Affine& full,
                          double& u, double& v, double& width, double& height);
  // Whether a quad draws its texels unchanged, each opaque or transparent black (nearest
  // sampling of a cut-out, not coloured, alpha 1, source-over): then blending changes nothing
  // that discarding the transparent ones does not, and the batch is drawn with blending off,
  // which spares the driver reading and blending the pixels under it.
  static bool cutsOut(const TextureStore::Placement& placed, bool smooth, Form form, float alpha,
                      render::BlendMode blend);
  // Whether a quad of this size through `full` can go out as a point sprite (one primitive, where
  // two triangles shade the blocks along their shared edge twice): not coloured, an unrotated,
  // unflipped square no larger than the driver's points, whose half side is a whole number of
  // sub-pixel steps (its snapped edges are then the triangles' own), centred inside the frame (a
  // driver may drop a wide point whose centre is outside) and not cut by the clip's right or
  // bottom edge (llvmpipe lets a point cut at the bottom cover one row too many).
  bool asPoint(Form form, const render::Affine& full, double width, double height,
               const render::PixelClip& clip) const;
  // A square quad that can go out as a point, trimmed to the box (u, v, width, height) through
  // `shown`: that box grown to the square of its longer side within the quad, `shown` moved with
  // it, when the square can go out as a point too (else false, and the box stays as it is).
  bool squareAsPoint(Form form, const render::Quad& quad, const render::Affine& full, const render::PixelClip& clip,
                     render::Affine& shown, double& u, double& v, double& width, double& height) const;
  // A stretched 1 × 1 bitmap (a sub-state's dimming background) shows its one texel everywhere:
  // drawn as a solid colour it spares the driver a texture fetch for every pixel, most of such a
  // frame's cost on llvmpipe when it covers the window. Those smaller than a 64 × 64 block of the
  // window stay in their batch, where one more draw would cost more. False: not drawn so.
  bool drewOneColour(const TextureStore::Placement& placed, Form form, bool smooth, const render::Affine& full,
                     double width, double height, float alpha, render::BlendMode blend, const render::PixelClip& clip);
  static constexpr double kOneColourArea = 64 * 64;
  // The two ways a quad batch is drawn: gathered with the built-in shader, or run by run with its own.
  void gatherQuadRuns(const render::RenderState& state, const render::QuadBatch& batch,
                      const render::PixelClip& clip);
  void drawQuadRunsWith(QuadProgram& program, const render::RenderState& state, const render::QuadBatch& batch,
                        const render::PixelClip& clip);
  // Appends the gathered quad: four corners, or one point sprite.
  void appendQuad(const render::Affine& full, double u, double v, double width, double height,
                  const TextureStore::Texture& texture, float alpha, const float* multiplier, const float* offset);
  // Draws what was gathered.
  void flush();
  // One quad's corners: region (0, 0)…(width, height) at texel (u, v) of a texture, through `full`
  // to window pixels, written where `corners` maps them (window pixels or owner space).
  void writeQuad(float* out, const render::Affine& full, const render::Affine& corners, double u, double v,
                 double width, double height, const TextureStore::Texture& texture, float alpha,
                 const float* multiplier, const float* offset, bool coloured) const;
  void ensureIndices(size_t quads);
  void drawVertices(size_t quads);
  void drawPoints(size_t points);

  void collectSpans(render::FillRule rule, const render::PixelClip& clip);
  void appendSolidRects();
  void appendTexturedRects(const render::Affine& windowToTexels, const TextureStore::Texture& texture);
  void drawSolid(const render::RenderState& state, uint32_t rgb, double alpha, size_t quads);
  void drawTextured(const render::RenderState& state, const TextureStore::Texture& texture, size_t quads);
  bool clearsWholeFrame(const render::RenderState& state, render::FillRule rule, const render::Colour& colour,
                        const render::PixelClip& clip);
  void fillRasterized(const render::RenderState& state, const render::Paint& paint,
                      render::FillRule rule);

  // Window pixels to clip space, with the top-left nudge; then through `world` first.
  void clipMatrix(const render::Affine& world, float (&out)[6]) const;

  GlFunctions gl_;
  std::unique_ptr<TextureStore> textures_;
  std::vector<ProgramEntry> programs_;  // [0] is the built-in quad shader
  std::shared_ptr<const render::ShaderProgram> lastSource_;
  size_t lastEntry_ = 0;
  // The built-in programs but the quad shader, each linked when first drawn with: a linked program
  // holds the driver's compiled code (about 1 MB on llvmpipe), and most games draw with a few.
  // By Form, then the ALPHA form as point sprites (which PLAIN ones take too), then texels
  // unchanged with transparent ones discarded, as quads and as points.
  enum { kPointForm = 3, kCutoutForm, kCutoutPointForm, kForms };
  QuadProgram* formProgram(int form);  // null when it does not build (warned once)
  SolidProgram* solidProgram();
  SolidProgram solid_;
  bool solidTried_ = false;
  QuadProgram forms_[kForms];
  bool formTried_[kForms] = {};
  float largestPoint_ = 0;  // the driver's largest point side
  Pending pending_;
  struct RunPlacement {
    bool tried = false;
    std::optional<TextureStore::Placement> placement;
  };
  std::vector<RunPlacement> placements_;  // of the bitmaps of the quad batch being drawn
  GLuint indexBuffer_ = 0;
  size_t indexQuads_ = 0;  // quads the index buffer covers

  int32_t frameWidth_ = 0, frameHeight_ = 0;
  int32_t drawableHeight_ = 0;  // GL counts rows from the bottom of the drawable
  bool drawableGiven_ = false;
  bool drawnSinceClear_ = false;  // a draw call went out since the frame's clear
  bool cutsToCover_ = true;

  // What GL has now, so that unchanged state costs no call.
  GLuint currentProgram_ = ~GLuint(0);
  int32_t currentBlend_ = -1;
  bool blending_ = true;
  render::PixelClip currentScissor_{-1, -1, -1, -1};
  Layout currentLayout_ = Layout::NONE;
  GLuint layoutProgram_ = 0;
  const float* layoutBase_ = nullptr;  // where the attribute pointers point: vertices_ as it was
  uint32_t enabledArrays_ = 0;
  float constants_[16][4] = {};
  uint16_t knownConstants_ = 0;

  std::vector<float> vertices_;  // reused from batch to batch
  std::vector<SpanRect> spans_;
  size_t quadsBuilt_ = 0;  // rectangles in vertices_ for the fill being built
  std::vector<double> windowPoints_;
  render::PolygonRasterizer rasterizer_;
};

} // namespace backend::gl
