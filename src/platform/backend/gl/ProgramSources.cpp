/*
 * Holds GLSL text for solid fills and for textured quads, the quads drawn either from corners or
 * as point sprites. A vertex source passes its inputs on in varyings, and a fragment source links
 * only with one that writes the varyings it reads, under the same names and types. The textured
 * sources take texels with colour already multiplied by alpha and write their result in that form
 * too.
 */
#include "backend/gl/ProgramSources.h"

namespace backend::gl {

const char* const kSolidVertexSource = R"(attribute vec2 position;
uniform mat4 matrix;
void main(void) {
  gl_Position = matrix * vec4(position, 0.0, 1.0);
}
)";

// The colour goes out as given, so any alpha must be worked into it before the uniform is set.
const char* const kSolidFragmentSource = R"(uniform vec4 color;
void main(void) {
  gl_FragColor = color;
}
)";

} // namespace backend::gl

namespace backend::gl {

const char* const kWindowQuadVertexSource = R"(attribute vec2 lumo_Position;
attribute vec2 lumo_TextureCoord;
attribute float alpha;
uniform mat4 lumo_Matrix;
varying float lumo_Alphav;
varying vec2 lumo_TextureCoordv;
void main(void) {
  lumo_Alphav = alpha;
  lumo_TextureCoordv = lumo_TextureCoord;
  gl_Position = lumo_Matrix * vec4(lumo_Position, 0.0, 1.0);
}
)";

// Ignores the alpha varying, so it only suits quads whose alpha is 1.
const char* const kPlainQuadFragmentSource = R"(varying vec2 lumo_TextureCoordv;
uniform sampler2D bitmap;
void main(void) {
  gl_FragColor = texture2D(bitmap, lumo_TextureCoordv);
}
)";

// Scales all four channels, as premultiplied colour needs: (0.5, 0, 0, 0.5) at alpha 0.5 gives
// (0.25, 0, 0, 0.25).
const char* const kAlphaQuadFragmentSource = R"(varying float lumo_Alphav;
varying vec2 lumo_TextureCoordv;
uniform sampler2D bitmap;
void main(void) {
  gl_FragColor = texture2D(bitmap, lumo_TextureCoordv) * lumo_Alphav;
}
)";

// Offsets arrive in steps of 1/255, so 51 becomes 0.2; multipliers are plain factors.
const char* const kColouredQuadVertexSource = R"(attribute vec2 lumo_Position;
attribute vec2 lumo_TextureCoord;
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform mat4 lumo_Matrix;
varying float lumo_Alphav;
varying vec4 lumo_ColorMultiplierv;
varying vec4 lumo_ColorOffsetv;
varying vec2 lumo_TextureCoordv;
void main(void) {
  lumo_Alphav = alpha;
  lumo_ColorMultiplierv = colorMultiplier;
  lumo_ColorOffsetv = colorOffset / 255.0;
  lumo_TextureCoordv = lumo_TextureCoord;
  gl_Position = lumo_Matrix * vec4(lumo_Position, 0.0, 1.0);
}
)";

// The transform works on straight colour, so alpha is divided out first and multiplied back last.
// With a red factor of 0.5 and a green offset of 0.2, (0.5, 0, 0, 0.5) becomes (1, 0, 0, 0.5),
// then (0.5, 0.2, 0, 0.5), and goes out as (0.25, 0.1, 0, 0.5). Texels of zero alpha leave early,
// which avoids dividing by zero and means no offset can make them visible.
const char* const kColouredQuadFragmentSource = R"(varying float lumo_Alphav;
varying vec4 lumo_ColorMultiplierv;
varying vec4 lumo_ColorOffsetv;
varying vec2 lumo_TextureCoordv;
uniform sampler2D bitmap;
void main(void) {
  vec4 color = texture2D(bitmap, lumo_TextureCoordv);
  if (color.a == 0.0) {
    gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
    return;
  }
  color = vec4(color.rgb / color.a, color.a);
  color = clamp(color * lumo_ColorMultiplierv + lumo_ColorOffsetv, 0.0, 1.0);
  if (color.a > 0.0)
    gl_FragColor = vec4(color.rgb * color.a * lumo_Alphav, color.a * lumo_Alphav);
  else
    gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
}
)";

// One vertex makes the whole sprite, so its varyings are constant across it. GL heeds gl_PointSize
// only while GL_VERTEX_PROGRAM_POINT_SIZE is enabled.
const char* const kPointQuadVertexSource = R"(attribute vec2 lumo_Position;
attribute vec2 lumo_TextureCoord;
attribute float alpha;
attribute float pointSide;
attribute vec2 textureExtent;
uniform mat4 lumo_Matrix;
varying float lumo_Alphav;
varying vec2 lumo_TextureCoordv;
varying vec2 lumo_TextureExtentv;
void main(void) {
  lumo_Alphav = alpha;
  lumo_TextureCoordv = lumo_TextureCoord;
  lumo_TextureExtentv = textureExtent;
  gl_PointSize = pointSide;
  gl_Position = lumo_Matrix * vec4(lumo_Position, 0.0, 1.0);
}
)";

// gl_PointCoord runs from 0 to 1 across the sprite: from corner 0.25 with extent 0.125, the middle
// samples at 0.3125.
const char* const kPointQuadFragmentSource = R"(varying float lumo_Alphav;
varying vec2 lumo_TextureCoordv;
varying vec2 lumo_TextureExtentv;
uniform sampler2D bitmap;
void main(void) {
  gl_FragColor = texture2D(bitmap, lumo_TextureCoordv + gl_PointCoord * lumo_TextureExtentv) * lumo_Alphav;
}
)";

// A discarded pixel keeps what the framebuffer held, so this works without blending.
const char* const kCutoutQuadFragmentSource = R"(varying vec2 lumo_TextureCoordv;
uniform sampler2D bitmap;
void main(void) {
  vec4 texel = texture2D(bitmap, lumo_TextureCoordv);
  if (texel.a == 0.0) discard;
  gl_FragColor = texel;
}
)";

const char* const kCutoutPointFragmentSource = R"(varying vec2 lumo_TextureCoordv;
varying vec2 lumo_TextureExtentv;
uniform sampler2D bitmap;
void main(void) {
  vec4 texel = texture2D(bitmap, lumo_TextureCoordv + gl_PointCoord * lumo_TextureExtentv);
  if (texel.a == 0.0) discard;
  gl_FragColor = texel;
}
)";

} // namespace backend::gl
