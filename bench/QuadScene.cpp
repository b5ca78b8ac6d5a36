/*
 * Builds the benchmark's input in memory: small round bitmaps and a Graphics holding the recorded
 * quads. recordQuads draws its positions from a fixed pseudo-random sequence, hands textures and
 * alphas to one shader, and records either a single drawQuads or one fill and draw per quad.
 * Nothing is kept between calls, so equal arguments give the same scene.
 */
#include "QuadScene.h"

#include "lumo/display/GraphicsShader.h"
#include "runtime/Make.h"

namespace bench {

using namespace lumo::display;
using runtime::make;
using Doubles = runtime::Array<double>;

namespace {

// init leaves alpha without a value; recordQuads sets it before the first beginShaderFill.
struct Shader : GraphicsShader {
  std::shared_ptr<ShaderParameter<double>> alpha = make<ShaderParameter<double>>("alpha");
  std::shared_ptr<ShaderParameter<bool>> hasTransform = make<ShaderParameter<bool>>("hasTransform");
  void init() {
    GraphicsShader::init();
    _declareParameter(alpha);
    _declareParameter(hasTransform);
    hasTransform->value = std::make_shared<runtime::Array<bool>>(runtime::Array<bool>{true});
  }
};

// Quad positions spread over the frame by a fixed linear congruential sequence.
std::vector<double> positions(int64_t count) {
  std::vector<double> xy;
  // The constant seed keeps runs comparable, and a smaller count yields a prefix of a larger one's
  // positions.
  uint32_t state = 12345;
  for (int64_t i = 0; i < count; ++i) {
    // Unsigned arithmetic wraps modulo 2^32. The first step gives 87628868, and modulo 928 that is
    // x = 612; x stays at most 927, so the sprite ends inside the frame.
    state = state * 1664525u + 1013904223u;
    xy.push_back(state % (kWidth - kSprite));
    state = state * 1664525u + 1013904223u;
    xy.push_back(state % (kHeight - kSprite));
  }
  return xy;
}

} // namespace

// A 32 × 32 sprite: opaque body, half-transparent rim, transparent corners.
std::shared_ptr<BitmapData> spriteTexture(uint32_t rgb) {
  auto bitmap = make<BitmapData>(kSprite, kSprite, true, 0u);
  for (int32_t y = 0; y < kSprite; ++y)
    for (int32_t x = 0; x < kSprite; ++x) {
      // Doubled offsets from the centre, which lies between pixels 15 and 16, keep this in
      // integers: x = 0 gives -31, x = 31 gives 31.
      int32_t dx = 2 * x - kSprite + 1, dy = 2 * y - kSprite + 1;
      int32_t d = dx * dx + dy * dy;
      // Along row 15, x = 4 gives 530 (opaque), x = 3 gives 626 (rim) and x = 0 gives 962
      // (transparent).
      uint32_t alpha = d < 24 * 24 ? 0xFF : d < 31 * 31 ? 0x80 : 0;
      bitmap->setPixel32(x, y, alpha << 24 | rgb);
    }
  return bitmap;
}

std::shared_ptr<BitmapData> discTexture(uint32_t rgb) {
  auto bitmap = make<BitmapData>(kSprite, kSprite, true, 0u);
  for (int32_t y = 0; y < kSprite; ++y)
    for (int32_t x = 0; x < kSprite; ++x) {
      int32_t dx = 2 * x - kSprite + 1, dy = 2 * y - kSprite + 1;
      // Pixels outside the disc keep the transparent fill from construction.
      if (dx * dx + dy * dy < kSprite * kSprite) bitmap->setPixel32(x, y, 0xFF000000u | rgb);
    }
  return bitmap;
}

// Records count quads; textures.size() > 1 alternates them, one batch per quad.
std::shared_ptr<Graphics> recordQuads(int64_t count, const std::vector<std::shared_ptr<BitmapData>>& textures) {
  auto graphics = make<Graphics>();
  auto shader = make<Shader>();
  std::vector<double> xy = positions(count);
  if (textures.size() == 1) {
    auto rects = std::make_shared<Doubles>(), transforms = std::make_shared<Doubles>();
    auto alphas = std::make_shared<Doubles>();
    for (int64_t i = 0; i < count; ++i) {
      rects->vector().insert(rects->vector().end(), {0, 0, kSprite, kSprite});
      // An identity matrix followed by the translation, since every rectangle sits at the origin.
      transforms->vector().insert(transforms->vector().end(), {1, 0, 0, 1, xy[2 * i], xy[2 * i + 1]});
      // Four alphas per quad, so this array must grow in step with the rectangles.
      alphas->vector().insert(alphas->vector().end(), {1, 1, 1, 1});
    }
    shader->bitmap->input = textures[0];
    shader->alpha->value = alphas;
    graphics->beginShaderFill(shader);
    graphics->drawQuads(rects, nullptr, transforms);
    return graphics;
  }
  auto rect = std::make_shared<Doubles>(Doubles{0, 0, kSprite, kSprite});
  shader->alpha->value = std::make_shared<Doubles>(Doubles{1, 1, 1, 1});
  for (int64_t i = 0; i < count; ++i) {
    // With two textures, even quads take the first and odd quads the second; the input must be set
    // before beginShaderFill.
    shader->bitmap->input = textures[static_cast<size_t>(i) % textures.size()];
    graphics->beginShaderFill(shader);
    graphics->drawQuads(rect, nullptr, std::make_shared<Doubles>(Doubles{1, 0, 0, 1, xy[2 * i], xy[2 * i + 1]}));
  }
  return graphics;
}

} // namespace bench
