#pragma once
// The recorded drawing of a Graphics object, as handed to a renderer. Everything is held by value
// except bitmaps, which are sampled at the version they have when the frame is drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/RenderTypes.h"
#include "render/Texture.h"

namespace render {

enum class FillRule { EVEN_ODD, NON_ZERO };

// What covers a path or a triangle: a solid colour, or a bitmap through a matrix.
struct Paint {
  enum class Kind { SOLID, BITMAP };
  Kind kind = Kind::SOLID;
  uint32_t rgb = 0;  // SOLID: 0xRRGGBB
  double alpha = 1;  // SOLID
  std::shared_ptr<const Texture> bitmap;  // BITMAP
  Affine matrix;  // BITMAP: bitmap pixels to object space
  bool repeat = true;  // BITMAP: wrap outside the bitmap, else clamp to its edge
  bool smooth = false;  // BITMAP: bilinear, else nearest
};

// Closed polygons in object space; strokes arrive here already outlined (NON_ZERO).
struct PathFill {
  std::vector<double> points;  // x, y pairs
  std::vector<uint32_t> contourEnds;  // point count at the end of each contour
  FillRule rule = FillRule::EVEN_ODD;
  Paint paint;
};

// One quad of a drawQuads call, with the shader attributes as the vertex stage sees them.
struct Quad {
  double x = 0, y = 0, width = 0, height = 0;  // region in bitmap pixels
  Affine matrix;  // region corner (0, 0)…(width, height) to owner space
  float alpha = 1;  // attribute `alpha`
  float multiplier[3] = {1, 1, 1};  // attribute `colorMultiplier` (its alpha component is not used)
  float offset[4] = {0, 0, 0, 0};  // attribute `colorOffset`, on 0…255
};

// The program texts of a shader fill, shared by every batch drawn with that shader object.
struct ShaderProgram {
  std::string vertexSource;
  std::string fragmentSource;
};

// Quads [first, first + count) of a batch, which sample bitmaps[bitmap] of the batch.
struct QuadRun {
  uint32_t bitmap = 0;
  uint32_t first = 0;
  uint32_t count = 0;
};

// A drawQuads call: the shader's input and parameters as they were at the call. The quads go in
// runs of one bitmap each (a display list's drawQuads is one run of the shader's input; the
// engine's batches change bitmap from run to run), drawn in order.
struct QuadBatch {
  std::vector<std::shared_ptr<const Texture>> bitmaps;  // a null entry draws nothing
  std::vector<QuadRun> runs;
  bool smooth = false;  // input filter LINEAR, else NEAREST
  bool hasTransform = false;  // false: texels are drawn unchanged
  bool hasColorTransform = false;
  std::vector<Quad> quads;
  std::shared_ptr<const ShaderProgram> program;

  // draw(index, bitmap, quads, count) for every run with a bitmap and quads, in order (index: the
  // bitmap's place in bitmaps); a run is cut to the quads there are, one naming no bitmap is skipped.
  template <class Draw>
  void forEachRun(Draw&& draw) const {
    const size_t total = quads.size();
    for (const QuadRun& run : runs) {
      if (run.bitmap >= bitmaps.size() || !bitmaps[run.bitmap] || run.first >= total) continue;
      const size_t count = run.count < total - run.first ? run.count : total - run.first;
      if (count) draw(run.bitmap, *bitmaps[run.bitmap], quads.data() + run.first, count);
    }
  }
};

// A drawTriangles call under a bitmap or solid fill; culling is always none.
struct TriangleBatch {
  Paint paint;
  std::vector<double> vertices;  // x, y pairs in object space
  std::vector<int32_t> indices;  // three per triangle
  std::vector<double> uvs;  // u, v pairs on 0…1 per vertex; empty: the paint's matrix maps the bitmap
};

} // namespace render
