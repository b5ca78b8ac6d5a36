/*
 * Compiles and links GLSL pairs, looks up where their inputs are, and sends uniform values only
 * when they change. Both build methods go through buildProgram, which returns 0 and an optional
 * log on failure and leaves no shader or program object behind. The set methods act on the program
 * in use, so the caller must make theirs current first. Each remembered value belongs to one
 * linked program, as GL keeps uniforms per program.
 */
#include "backend/gl/GlPrograms.h"

#include <vector>

#include "backend/gl/ProgramSources.h"

namespace backend::gl {

namespace {

// GLSL wants the version directive ahead of everything but comments and blank space, so it is put
// in front. The search covers the whole text: one that holds "#version" anywhere, even in a
// comment, goes through unchanged.
std::string withVersion(const std::string& source) {
  if (source.find("#version") != std::string::npos) return source;
  return "#version 120\n" + source;
}

std::string shaderLog(const GlFunctions& gl, GLuint shader) {
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating zero in the length. At least one zeroed char is kept, so an empty
  // log, reported as length 0, comes back as an empty string.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  gl.GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

std::string programLog(const GlFunctions& gl, GLuint program) {
  GLint length = 0;
  gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  gl.GetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

// Returns a shader the caller must delete, or 0 with the stage's name in front of the driver's
// log. The shader is deleted here on failure, after its log has been read.
GLuint compile(const GlFunctions& gl, GLenum kind, const std::string& source, std::string* log) {
  GLuint shader = gl.CreateShader(kind);
  std::string text = withVersion(source);
  const GLchar* pointer = text.c_str();
  gl.ShaderSource(shader, 1, &pointer, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (log) *log = (kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + shaderLog(gl, shader);
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

} // namespace

GLuint buildProgram(const GlFunctions& gl, const std::string& vertexSource, const std::string& fragmentSource,
                    const char* positionName, std::string* log) {
  GLuint vertex = compile(gl, GL_VERTEX_SHADER, vertexSource, log);
  if (!vertex) return 0;
  GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fragment) {
    // No program holds the vertex stage yet, so it has to be freed here.
    gl.DeleteShader(vertex);
    return 0;
  }
  GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  // Attribute 0 is the one a compatibility context needs enabled for drawing.
  gl.BindAttribLocation(program, 0, positionName);
  // Attribute bindings take effect at link time, so the position's binding has to come before this
  // call.
  gl.LinkProgram(program);
  // The program keeps the compiled stages; the names can go.
  gl.DeleteShader(vertex);
  gl.DeleteShader(fragment);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (log) *log = "link: " + programLog(gl, program);
    gl.DeleteProgram(program);
    return 0;
  }
  return program;
}

void Float4Uniform::set(const GlFunctions& gl, const float (&v)[4]) {
  if (location < 0) return;
  // Until known is set the stored zeros mean nothing, so a first value of all zeros is still sent.
  // A NaN differs from itself and is sent each time.
  if (known && value[0] == v[0] && value[1] == v[1] && value[2] == v[2] && value[3] == v[3]) return;
  for (int i = 0; i < 4; ++i) value[i] = v[i];
  known = true;
  gl.Uniform4f(location, v[0], v[1], v[2], v[3]);
}

void MatrixUniform::set(const GlFunctions& gl, const float (&v)[6]) {
  if (location < 0) return;
  bool same = known;
  for (int i = 0; i < 6 && same; ++i) same = value[i] == v[i];
  if (same) return;
  for (int i = 0; i < 6; ++i) value[i] = v[i];
  known = true;
  // Laid out by columns, so (x, y, 0, 1) becomes (a·x + c·y + tx, b·x + d·y + ty, 0, 1). With {2,
  // 0, 0, 3, 10, 20} the point (1, 1) lands on (12, 23).
  const GLfloat columns[16] = {v[0], v[1], 0, 0, v[2], v[3], 0, 0, 0, 0, 1, 0, v[4], v[5], 0, 1};
  gl.UniformMatrix4fv(location, 1, GL_FALSE, columns);
}

bool QuadProgram::build(const GlFunctions& gl, const std::string& vertexSource, const std::string& fragmentSource,
                        std::string* log) {
  id = buildProgram(gl, vertexSource, fragmentSource, "lumo_Position", log);
  if (!id) return false;
  // An input the linked program does not use gives −1, which the setters and the renderer's layout
  // code take as "skip".
  position = gl.GetAttribLocation(id, "lumo_Position");
  textureCoord = gl.GetAttribLocation(id, "lumo_TextureCoord");
  lumoAlpha = gl.GetAttribLocation(id, "lumo_Alpha");
  lumoColorMultiplier = gl.GetAttribLocation(id, "lumo_ColorMultiplier");
  lumoColorOffset = gl.GetAttribLocation(id, "lumo_ColorOffset");
  alpha = gl.GetAttribLocation(id, "alpha");
  colorMultiplier = gl.GetAttribLocation(id, "colorMultiplier");
  colorOffset = gl.GetAttribLocation(id, "colorOffset");
  side = gl.GetAttribLocation(id, "pointSide");
  extent = gl.GetAttribLocation(id, "textureExtent");
  matrix.location = gl.GetUniformLocation(id, "lumo_Matrix");
  lumoHasColorTransform.location = gl.GetUniformLocation(id, "lumo_HasColorTransform");
  hasTransform.location = gl.GetUniformLocation(id, "hasTransform");
  hasColorTransform.location = gl.GetUniformLocation(id, "hasColorTransform");
  textureSize = gl.GetUniformLocation(id, "lumo_TextureSize");
  GLint sampler = gl.GetUniformLocation(id, "bitmap");
  // glUniform1i writes to the current program, hence the switch. The new program stays current, so
  // a caller that remembers which program is in use must forget it after a build.
  gl.UseProgram(id);
  if (sampler >= 0) gl.Uniform1i(sampler, 0);  // texture unit 0, for good
  return true;
}

void QuadProgram::setTextureSize(const GlFunctions& gl, float width, float height) {
  // The remembered size starts at −1 × −1, which no texture has, so the first size is sent.
  if (textureSize < 0 || (textureSizeValue[0] == width && textureSizeValue[1] == height)) return;
  textureSizeValue[0] = width;
  textureSizeValue[1] = height;
  gl.Uniform2f(textureSize, width, height);
}

bool SolidProgram::build(const GlFunctions& gl, std::string* log) {
  id = buildProgram(gl, kSolidVertexSource, kSolidFragmentSource, "position", log);
  if (!id) return false;
  position = gl.GetAttribLocation(id, "position");
  matrix.location = gl.GetUniformLocation(id, "matrix");
  color.location = gl.GetUniformLocation(id, "color");
  return true;
}

} // namespace backend::gl
