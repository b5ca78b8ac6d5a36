#include "platform/support/QuadShader.h"

#include "runtime/Make.h"

namespace support {

const char* const kQuadVertexSource = R"(attribute float lumo_Alpha;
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

const char* const kQuadFragmentSource = R"(varying float lumo_Alphav;
varying vec4 lumo_ColorMultiplierv;
varying vec4 lumo_ColorOffsetv;
varying vec2 lumo_TextureCoordv;
uniform bool lumo_HasColorTransform;
uniform vec2 lumo_TextureSize;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;
vec4 corvexa_texture2D(sampler2D bitmap, vec2 coord) {
  vec4 c = texture2D(bitmap, coord);
  if (!hasTransform) return c;
  if (c.a == 0.0) return vec4(0.0);
  if (!hasColorTransform) return c * lumo_Alphav;
  c = vec4(c.rgb / c.a, c.a);
  c = clamp(c * lumo_ColorMultiplierv + lumo_ColorOffsetv, 0.0, 1.0);
  if (c.a > 0.0) return vec4(c.rgb * c.a * lumo_Alphav, c.a * lumo_Alphav);
  return vec4(0.0);
}
void main(void) {
  gl_FragColor = corvexa_texture2D(bitmap, lumo_TextureCoordv);
}
)";

void QuadShader::init() {
  glVertexSource = kQuadVertexSource;
  glFragmentSource = kQuadFragmentSource;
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

void QuadShader::prepare(const std::shared_ptr<lumo::display::BitmapData>& bitmapData, bool linear,
                         std::shared_ptr<runtime::Array<double>> alphas, bool colored,
                         std::shared_ptr<runtime::Array<double>> multipliers,
                         std::shared_ptr<runtime::Array<double>> offsets) {
  bitmap->input = bitmapData;
  bitmap->filter = linear ? lumo::display::ShaderFilter::LINEAR : lumo::display::ShaderFilter::NEAREST;
  alpha->value = std::move(alphas);
  if (colored) {
    colorMultiplier->value = std::move(multipliers);
    colorOffset->value = std::move(offsets);
  }
  if (!hasTransform->value) hasTransform->value = std::make_shared<runtime::Array<bool>>();
  hasTransform->value->set(0, true);
  if (!hasColorTransform->value) hasColorTransform->value = std::make_shared<runtime::Array<bool>>();
  hasColorTransform->value->set(0, colored);
}

} // namespace support
