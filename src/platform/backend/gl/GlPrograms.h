#pragma once
// Linked GL programs and where their inputs are. Uniform values are remembered, so setting one
// to the value it has costs no GL call.
#include <cstdint>
#include <string>

#include "backend/gl/GlFunctions.h"

namespace backend::gl {

// Compiles and links two GLSL texts ("#version 120" first unless the text names a version), with
// `positionName` at attribute 0. 0 and the driver's log on failure.
GLuint buildProgram(const GlFunctions& gl, const std::string& vertexSource, const std::string& fragmentSource,
                    const char* positionName, std::string* log);

// A remembered uniform: a location (−1 when the program does not use it) and its last value.
struct BoolUniform {
  GLint location = -1;
  int value = -1;
  void set(const GlFunctions& gl, bool v) {
    if (location < 0 || value == int(v)) return;
    value = int(v);
    gl.Uniform1i(location, value);
  }
};

struct Float4Uniform {
  GLint location = -1;
  float value[4] = {0, 0, 0, 0};
  bool known = false;
  void set(const GlFunctions& gl, const float (&v)[4]);
};

// lumo_Matrix or matrix: a 2-D affine map as a column-major 4 × 4.
struct MatrixUniform {
  GLint location = -1;
  float value[6] = {0, 0, 0, 0, 0, 0};  // a, b, c, d, tx, ty
  bool known = false;
  void set(const GlFunctions& gl, const float (&v)[6]);
};

// The quad shader's inputs: the lumo_ attributes and uniforms the layer supplies, and the
// parameters a quad batch writes.
struct QuadProgram {
  GLuint id = 0;
  GLint position = -1, textureCoord = -1, lumoAlpha = -1, lumoColorMultiplier = -1, lumoColorOffset = -1;
  GLint alpha = -1, colorMultiplier = -1, colorOffset = -1;
  GLint side = -1, extent = -1;  // point sprites' size in pixels and texels spanned
  MatrixUniform matrix;
  BoolUniform lumoHasColorTransform, hasTransform, hasColorTransform;
  GLint textureSize = -1;
  float textureSizeValue[2] = {-1, -1};

  // Links the texts and finds the inputs; false and the log on failure.
  bool build(const GlFunctions& gl, const std::string& vertexSource, const std::string& fragmentSource,
             std::string* log);
  void setTextureSize(const GlFunctions& gl, float width, float height);
};

// A flat premultiplied colour over window-space positions.
struct SolidProgram {
  GLuint id = 0;
  GLint position = -1;
  MatrixUniform matrix;
  Float4Uniform color;

  bool build(const GlFunctions& gl, std::string* log);
};

} // namespace backend::gl
