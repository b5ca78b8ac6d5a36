/*
 * Goes from window to texels through barycentric coordinates: the inverse of the window edges,
 * then the texel edges.
 */
#include "render/TriangleWalk.h"

namespace render {

bool triangleWindowToTexels(const double window[6], const double texels[6], Affine& out) {
  Affine edges{window[2] - window[0], window[3] - window[1], window[4] - window[0], window[5] - window[1],
               window[0], window[1]};
  Affine toTexels{texels[2] - texels[0], texels[3] - texels[1], texels[4] - texels[0], texels[5] - texels[1],
                  texels[0], texels[1]};
  Affine toBarycentric = edges.inverse();
  // Corners on one line span no area, so out is left untouched.
  if (toBarycentric.determinant() == 0) return false;
  out = toBarycentric.then(toTexels);
  return true;
}

} // namespace render
