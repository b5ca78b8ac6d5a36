#pragma once
// The walk over a drawTriangles batch that both renderers share: which triangles are drawn, their
// corners in window pixels and, with uvs, their corners in texels.
#include <cstddef>
#include <cstdint>

#include "render/GraphicsData.h"
#include "render/RenderTypes.h"

namespace render {

// The affine map from window points to texel points that takes a triangle's three window corners
// (x, y pairs) to its three texel points; false for a degenerate triangle.
bool triangleWindowToTexels(const double window[6], const double texels[6], Affine& out);

// Calls fn(window, texels) for each whole triangle whose indices (and uvs) exist: window holds the
// corners through world; texels the uv corners scaled to the texture's size, or null without uvs.
// An incomplete last triangle and triangles with an index outside the vertices are skipped.
template <class Fn>
void forEachTriangle(const TriangleBatch& batch, const Affine& world, int32_t textureWidth, int32_t textureHeight,
                     Fn&& fn) {
  size_t vertexCount = batch.vertices.size() / 2;
  size_t indexCount =
      batch.indices.empty() ? vertexCount - vertexCount % 3 : batch.indices.size() - batch.indices.size() % 3;
  bool useUvs = !batch.uvs.empty();
  for (size_t t = 0; t < indexCount; t += 3) {
    size_t index[3];
    bool valid = true;
    for (size_t k = 0; k < 3; ++k) {
      int64_t i = batch.indices.empty() ? static_cast<int64_t>(t + k) : batch.indices[t + k];
      valid = valid && i >= 0 && static_cast<size_t>(i) < vertexCount &&
              (!useUvs || 2 * static_cast<size_t>(i) + 1 < batch.uvs.size());
      index[k] = valid ? static_cast<size_t>(i) : 0;
    }
    if (!valid) continue;
    double window[6];
    for (int k = 0; k < 3; ++k) {
      double x = batch.vertices[2 * index[k]], y = batch.vertices[2 * index[k] + 1];
      window[2 * k] = world.mapX(x, y);
      window[2 * k + 1] = world.mapY(x, y);
    }
    if (!useUvs) {
      fn(window, static_cast<const double*>(nullptr));
      continue;
    }
    double texels[6];
    for (int k = 0; k < 3; ++k) {
      texels[2 * k] = batch.uvs[2 * index[k]] * textureWidth;
      texels[2 * k + 1] = batch.uvs[2 * index[k] + 1] * textureHeight;
    }
    fn(window, static_cast<const double*>(texels));
  }
}

} // namespace render
