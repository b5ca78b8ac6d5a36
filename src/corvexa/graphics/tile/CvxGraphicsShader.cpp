#include "corvexa/graphics/tile/CvxGraphicsShader.h"

#include "runtime/Make.h"

namespace corvexa::graphics::tile {

const char* const CvxGraphicsShader::vertexSource = R"(attribute float lumo_Alpha;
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

const char* const CvxGraphicsShader::fragmentSource = R"(varying float lumo_Alphav;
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

void CvxGraphicsShader::init() {
  if (glFragmentSource.empty()) glFragmentSource = fragmentSource;
  if (glVertexSource.empty()) glVertexSource = vertexSource;
  GraphicsShader::init();
  alpha = runtime::make<lumo::display::ShaderParameter<double>>("alpha");
  colorMultiplier = runtime::make<lumo::display::ShaderParameter<double>>("colorMultiplier");
  colorOffset = runtime::make<lumo::display::ShaderParameter<double>>("colorOffset");
  hasColorTransform = runtime::make<lumo::display::ShaderParameter<bool>>("hasColorTransform");
  hasTransform = runtime::make<lumo::display::ShaderParameter<bool>>("hasTransform");
  __declareParameter(alpha);
  __declareParameter(colorMultiplier);
  __declareParameter(colorOffset);
  __declareParameter(hasColorTransform);
  __declareParameter(hasTransform);
}

} // namespace corvexa::graphics::tile
