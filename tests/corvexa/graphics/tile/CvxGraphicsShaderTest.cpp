/*
 * Checks that a tile shader made through runtime::make ties its GLSL parameters to its C++ fields
 * and ends up with the right program. Parameters are looked up by name and compared with the
 * fields, the program's source texts are searched for lines they must contain, and a subclass then
 * replaces one of the two texts. Which program a shader gets depends on its texts, so the last
 * test compares program pointers as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "corvexa/graphics/tile/CvxGraphicsShader.h"
#include "runtime/Make.h"

namespace {

using corvexa::graphics::tile::CvxGraphicsShader;

TEST(CvxGraphicsShaderTest, DeclaresTheFiveParametersUnderTheNamesTheRendererReads) {
  auto shader = runtime::make<CvxGraphicsShader>();
  // The comparison is of pointers: the lookup has to return the very object the field holds, or a
  // value set through the field would miss the one found by name.
  EXPECT_EQ(shader->_parameter<double>("alpha"), shader->alpha);
  EXPECT_EQ(shader->_parameter<double>("colorMultiplier"), shader->colorMultiplier);
  EXPECT_EQ(shader->_parameter<double>("colorOffset"), shader->colorOffset);
  EXPECT_EQ(shader->_parameter<bool>("hasColorTransform"), shader->hasColorTransform);
  EXPECT_EQ(shader->_parameter<bool>("hasTransform"), shader->hasTransform);
  ASSERT_NE(shader->bitmap, nullptr);
  EXPECT_EQ(shader->bitmap->name, "bitmap");
  // Nothing is set until a batch sets it.
  EXPECT_EQ(shader->alpha->value, nullptr);
  EXPECT_EQ(shader->hasTransform->value, nullptr);
}

TEST(CvxGraphicsShaderTest, TheProgramIsTheQuadShader) {
  auto shader = runtime::make<CvxGraphicsShader>();
  ASSERT_NE(shader->_program(), nullptr);
  const std::string& vertex = shader->_program()->vertexSource;
  const std::string& fragment = shader->_program()->fragmentSource;
  EXPECT_NE(vertex.find("lumo_Alphav = lumo_Alpha * alpha;"), std::string::npos);
  EXPECT_NE(vertex.find("lumo_ColorOffsetv = colorOffset / 255.0;"), std::string::npos);
  EXPECT_NE(fragment.find("if (!hasTransform) return color;"), std::string::npos);
  EXPECT_NE(fragment.find("gl_FragColor = corvexa_texture2D(bitmap, lumo_TextureCoordv);"), std::string::npos);
}

class OwnTextShader : public CvxGraphicsShader {
public:
  void init() {
    // The text is set before the base init runs, which keeps it and fills in the vertex text left
    // unset.
    glFragmentSource = "void main(void) { gl_FragColor = vec4(1.0); }";
    CvxGraphicsShader::init();
  }
};

TEST(CvxGraphicsShaderTest, ASubclassKeepsTheTextItSetAndGetsTheOther) {
  auto shader = runtime::make<OwnTextShader>();
  EXPECT_EQ(shader->_program()->fragmentSource, "void main(void) { gl_FragColor = vec4(1.0); }");
  EXPECT_EQ(shader->_program()->vertexSource, CvxGraphicsShader::vertexSource);
  EXPECT_NE(shader->alpha, nullptr);
  // Shaders of the quad shader's texts share one program, so batches of different graphics match.
  EXPECT_EQ(runtime::make<CvxGraphicsShader>()->_program(), runtime::make<CvxGraphicsShader>()->_program());
  // One differing text is enough for a separate program, even though the vertex text is the same.
  EXPECT_NE(shader->_program(), runtime::make<CvxGraphicsShader>()->_program());
}

} // namespace
