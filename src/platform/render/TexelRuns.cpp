/*
 * Finds the runs of texels with alpha above 0 and keeps them in the bitmap's cpuCache slot. of()
 * starts over when the version or the texel pointer changes, answers null at the first draw, scans
 * at the second and then reuses the result.
 */
#include "render/TexelRuns.h"

namespace render {

const TexelRuns* TexelRuns::of(const Texture& bitmap, const TextureView& view) {
  auto& slot = bitmap.cpuCache();
  if (!slot) slot = std::make_unique<TexelRuns>();
  auto& cached = static_cast<TexelRuns&>(*slot);  // the slot holds nothing else
  if (cached.version != bitmap.textureVersion() || cached.texels != view.texels) {
    cached.version = bitmap.textureVersion();
    cached.texels = view.texels;
    cached.seen = cached.built = cached.usable = false;
  }
  if (!cached.seen) {
    cached.seen = true;
    return nullptr;
  }
  if (!cached.built) cached.build(view);
  return cached.usable ? &cached : nullptr;
}

void TexelRuns::build(const TextureView& view) {
  built = true;
  rowStart.assign(1, 0);
  runs.clear();
  for (int32_t y = 0; y < view.height; ++y) {
    const uint32_t* row = view.texels + static_cast<size_t>(y) * static_cast<size_t>(view.width);
    for (int32_t x = 0; x < view.width;) {
      uint32_t alpha = row[x] >> 24;
      if (alpha == 0) {
        ++x;
        continue;
      }
      bool translucent = alpha != 255;
      int32_t start = x;
      while (x < view.width && row[x] >> 24 != 0 && (row[x] >> 24 != 255) == translucent) ++x;
      runs.push_back({start, x, translucent});
    }
    // Row y ends where row y + 1 begins, so a row with nothing to show adds an equal offset.
    rowStart.push_back(static_cast<uint32_t>(runs.size()));
  }
  // Runs shorter than four texels on average do worse than four texels at a time.
  usable = runs.size() * 4 <= static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
  // An 8 × 8 bitmap may have up to 16 runs. Past that the swaps free the memory, which clear()
  // would keep; built stays true, so this version is not scanned again.
  if (!usable) {
    std::vector<Run>().swap(runs);
    std::vector<uint32_t>().swap(rowStart);
  }
}

} // namespace render
