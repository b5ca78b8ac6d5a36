#pragma once
// The quad shader's GLSL 1.20 texts, the one copy: the engine's quad batches carry them, the GL back
// end compiles them for bitmaps, bitmap fills and batches without texts of their own, and the
// software back end does their arithmetic (Shading in PixelMath.h).
namespace render {

inline constexpr const char* kQuadVertexSource = R"(attribute float lumo_Alpha;
attribute vec4 lumo_ColorMultiplier;
attribute vec4 lumo_ColorOffset;
attribute vec4 lumo_Position;
attribute vec2 lumo_TextureCoord;
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform mat4 lumo_Matrix;
uniform bool lumo_HasColorTransform;
uniform vec2 lumo_TextureSize;
uniform bool hasColorTransform;
varying float lumo_Alphav;
varying vec4 lumo_ColorMultiplierv;
varying vec4 lumo_ColorOffsetv;
varying vec2 lumo_TextureCoordv;
void main(void) {
  lumo_Alphav = lumo_Alpha;
  lumo_TextureCoordv = lumo_TextureCoord;
  if (lumo_HasColorTransform) {
    lumo_ColorMultiplierv = lumo_ColorMultiplier;
    lumo_ColorOffsetv = lumo_ColorOffset / 255.0;
  }
  gl_Position = lumo_Matrix * lumo_Position;
  lumo_Alphav = lumo_Alpha * alpha;
  if (hasColorTransform) {
    lumo_ColorOffsetv = colorOffset / 255.0;
    lumo_ColorMultiplierv = colorMultiplier;
  }
}
)";

inline constexpr const char* kQuadFragmentSource = R"(varying float lumo_Alphav;
varying vec4 lumo_ColorMultiplierv;
varying vec4 lumo_ColorOffsetv;
varying vec2 lumo_TextureCoordv;
uniform bool lumo_HasColorTransform;
uniform vec2 lumo_TextureSize;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;
vec4 corvexa_texture2D(sampler2D bitmap, vec2 coord) {
  vec4 color = texture2D(bitmap, coord);
  if (!hasTransform) return color;
  if (color.a == 0.0) return vec4(0.0, 0.0, 0.0, 0.0);
  if (!hasColorTransform) return color * lumo_Alphav;
  color = vec4(color.rgb / color.a, color.a);
  color = clamp(color * lumo_ColorMultiplierv + lumo_ColorOffsetv, 0.0, 1.0);
  if (color.a > 0.0) return vec4(color.rgb * color.a * lumo_Alphav, color.a * lumo_Alphav);
  return vec4(0.0, 0.0, 0.0, 0.0);
}
void main(void) {
  gl_FragColor = corvexa_texture2D(bitmap, lumo_TextureCoordv);
}
)";

} // namespace render
