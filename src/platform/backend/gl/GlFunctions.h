#pragma once
// The OpenGL 2.1 entry points the GL back end calls, loaded once per context through SDL.
// Every call goes through this table, so a test can count or watch the calls the renderer makes.
#include <string>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace backend::gl {

#define BACKEND_GL_FUNCTIONS(X)                                                                          \
  X(GetString) X(GetIntegerv) X(GetFloatv) X(GetError) X(Viewport) X(Scissor) X(Enable) X(Disable) X(BlendFunc)       \
  X(ClearColor) X(Clear) X(PixelStorei) X(ReadPixels) X(Finish) X(GenTextures) X(DeleteTextures)         \
  X(BindTexture) X(TexImage2D) X(TexSubImage2D) X(TexParameteri) X(ActiveTexture) X(DrawElements)        \
  X(DrawArrays) X(PointParameteri)                                                                     \
  X(GenBuffers) X(DeleteBuffers) X(BindBuffer) X(BufferData) X(CreateShader) X(ShaderSource)             \
  X(CompileShader) X(GetShaderiv) X(GetShaderInfoLog) X(DeleteShader) X(CreateProgram) X(AttachShader)   \
  X(BindAttribLocation) X(LinkProgram) X(GetProgramiv) X(GetProgramInfoLog) X(DeleteProgram)             \
  X(UseProgram) X(GetAttribLocation) X(GetUniformLocation) X(Uniform1i) X(Uniform2f) X(Uniform4f)        \
  X(UniformMatrix4fv) X(EnableVertexAttribArray) X(DisableVertexAttribArray) X(VertexAttribPointer)      \
  X(VertexAttrib1f) X(VertexAttrib4f)

struct GlFunctions {
#define BACKEND_GL_DECLARE(name) decltype(&::gl##name) name = nullptr;
  BACKEND_GL_FUNCTIONS(BACKEND_GL_DECLARE)
#undef BACKEND_GL_DECLARE

  // Needs a current context; false and the first missing name when one cannot be found.
  bool load(std::string* missing);
};

} // namespace backend::gl
