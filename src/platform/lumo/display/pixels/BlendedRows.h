#pragma once
// The loops of a blended copy: texels of a box of one bitmap source-over the straight pixels of
// another, row by row or, for a bitmap known as runs, run by run.
#include <cstddef>
#include <cstdint>

#include "render/OpaqueRuns.h"
#include "render/RowPrefetch.h"
#include "render/TexelRuns.h"

namespace lumo::display::pixels {

// Where the box lies in both bitmaps: rows of the target from out, stride apart; the source's
// texels (straight or premultiplied, laid out alike) fromStride apart, the box's first at
// firstTexel. Locals only: stores into the pixels could alias fields, read again each time.
struct BlendedBox {
  uint32_t* out = nullptr;
  size_t stride = 0;
  const uint32_t* straight = nullptr;  // the source's straight pixels
  size_t fromStride = 0;
  size_t firstTexel = 0;
  int64_t sx = 0, sy = 0, w = 0, h = 0;
};

// Each row's texels over its pixels: opaque ones as opaque(texel), translucent through blend.
template <class Opaque, class Blend>
void blendRows(const BlendedBox& box, const uint32_t* texels, Opaque&& opaque, Blend&& blend) {
  const uint32_t* const in = texels + box.firstTexel;
  const size_t count = size_t(box.w);
  for (int64_t y = 0; y < box.h; ++y) {
    render::prefetchRowsAhead(y, box.h, box.out, box.stride, in, box.fromStride, count);
    render::overRun(box.out + size_t(y) * box.stride, in + size_t(y) * box.fromStride, count, opaque, blend);
  }
}

// The same through the source's runs: opaque runs copied from its straight pixels (exactly its
// values), transparent ones skipped, translucent texels of `texels` through blend.
template <class Blend>
void blendRuns(const BlendedBox& box, const render::TexelRuns& runs, const uint32_t* texels, Blend&& blend) {
  const render::TexelRuns::Run* const runsData = runs.runs.data();
  const uint32_t* const rowStart = runs.rowStart.data();
  const int32_t first = int32_t(box.sx), last = int32_t(box.sx + box.w);
  const size_t count = size_t(box.w);
  for (int64_t y = 0; y < box.h; ++y) {
    // The straight pixels, which the opaque runs (most of a sprite) read.
    render::prefetchRowsAhead(y, box.h, box.out, box.stride, box.straight + box.firstTexel, box.fromStride, count);
    const size_t row = size_t(box.sy + y);
    render::overRunsOfRow(box.out + size_t(y) * box.stride, box.straight + row * box.fromStride,
                          texels + row * box.fromStride, first, last, runsData + rowStart[row],
                          runsData + rowStart[row + 1], blend);
  }
}

} // namespace lumo::display::pixels
