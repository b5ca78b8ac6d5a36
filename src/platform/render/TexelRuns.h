#pragma once
// A bitmap's rows as runs of texels that show (alpha above 0), each all opaque or all translucent.
// A sprite drawn many times at one version has its rows scanned once; an opaque run is then one
// copy that never reads the pixels under it, and transparent texels cost nothing.
#include <cstdint>
#include <vector>

#include "render/OpaqueRuns.h"
#include "render/Sampler.h"
#include "render/Texture.h"

namespace render {

struct TexelRuns : Texture::RendererCache {
  struct Run {
    int32_t start, end;  // texel columns [start, end)
    bool translucent;
  };

  // The runs of a bitmap drawn at its current version; null at the first draw of a version (a
  // bitmap redrawn every frame, like a camera's buffer, is not worth scanning) and for rows too
  // broken up for runs to pay.
  static const TexelRuns* of(const Texture& bitmap, const TextureView& view);

  const Run* begin(int32_t row) const { return runs.data() + rowStart[static_cast<size_t>(row)]; }
  const Run* end(int32_t row) const { return runs.data() + rowStart[static_cast<size_t>(row) + 1]; }

  uint32_t version = 0;
  const uint32_t* texels = nullptr;
  bool seen = false;  // drawn once at this version
  bool built = false;
  bool usable = false;  // built and worth using
  std::vector<uint32_t> rowStart;  // height + 1 offsets into runs
  std::vector<Run> runs;

private:
  void build(const TextureView& view);
};

// Source-over of texel columns [first, last) of one row known as runs, written from out on:
// opaque runs are copied from `opaque` (the row's texels in the target's own format), translucent
// texels of `texels` go through blend(pixel, texel), the rest leaves the pixels as they are.
template <class Blend>
inline void overRunsOfRow(uint32_t* out, const uint32_t* opaque, const uint32_t* texels, int32_t first, int32_t last,
                          const TexelRuns::Run* run, const TexelRuns::Run* end, Blend&& blend) {
  for (; run != end && run->start < last; ++run) {
    int32_t from = run->start > first ? run->start : first;
    int32_t to = run->end < last ? run->end : last;
    if (from >= to) continue;
    uint32_t* pixels = out + (from - first);
    if (!run->translucent) {
      copyRun(pixels, opaque + from, static_cast<size_t>(to - from));
      continue;
    }
    for (int32_t x = from; x < to; ++x, ++pixels) blend(*pixels, texels[x]);
  }
}

} // namespace render
