// The least an SDL program with an OpenGL window holds on this driver: the game's window size and
// context (OpenGL 2.1, double-buffered), one shader, ten quads, 300 frames. The baseline for the
// game's memory in an OpenGL window; prints the resident memory in the last frame and its peak.
//   minimal_gl_bench [--frames N]
#include <SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ProcessClock.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
// The vertex loop and the draw call both use this count, at six vertices a quad, so the two stay
// in step when it changes.
constexpr int kQuads = 10;

// The #version line follows the opening parenthesis directly, as GLSL lets nothing but blanks and
// comments precede it. Adding shift here moves the quads without touching the vertex buffer.
const char* const kVertexShader = R"(#version 120
attribute vec2 position;
uniform float shift;
void main() { gl_Position = vec4(position.x + shift, position.y, 0.0, 1.0); }
)";
const char* const kFragmentShader = R"(#version 120
uniform vec4 colour;
void main() { gl_FragColor = colour; }
)";

// A shader that does not compile ends the process with status 1, so callers attach the result
// unchecked.
GLuint compiled(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::fprintf(stderr, "minimal_gl_bench: shader not compiled\n");
    std::exit(1);
  }
  return shader;
}

} // namespace

int main(int argc, char** argv) {
  int frames = 300;
  // A word that is no number makes atoi return 0, which the next check turns away with the usage
  // text.
  if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) frames = std::atoi(argv[2]);
  if (frames <= 0 || (argc != 1 && argc != 3)) {
    std::fprintf(stderr, "usage: minimal_gl_bench [--frames N]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "minimal_gl_bench: %s\n", SDL_GetError());
    return 1;
  }
  // SDL reads these attributes when it creates the window and the context, so they are set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                        SDL_WINDOW_OPENGL);
  // A failed window leaves the context null as well, so one check covers both failures.
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "minimal_gl_bench: %s\n", SDL_GetError());
    return 1;
  }
  // Interval 0 asks for swaps that do not wait for the display's refresh. It applies to the
  // current context, so it comes after the context's creation.
  SDL_GL_SetSwapInterval(0);

  GLuint program = glCreateProgram();
  glAttachShader(program, compiled(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(program, compiled(GL_FRAGMENT_SHADER, kFragmentShader));
  // The binding takes effect at the next link, so it must precede glLinkProgram; slot 0 is the one
  // the vertex array below fills.
  glBindAttribLocation(program, 0, "position");
  glLinkProgram(program);
  glUseProgram(program);
  const GLint shift = glGetUniformLocation(program, "shift");
  const GLint colour = glGetUniformLocation(program, "colour");

  // Ten quads in a row, two triangles each.
  std::vector<GLfloat> vertices;
  for (int i = 0; i < kQuads; i++) {
    // The last quad, i = 9, spans 0.76 to 0.91; with the largest shift, 0.0475, it ends at 0.9575,
    // still inside the clip range of 1.
    const GLfloat left = -0.95f + 0.19f * GLfloat(i), right = left + 0.15f;
    const GLfloat quad[] = {left, -0.2f, right, -0.2f, right, 0.2f, left, -0.2f, right, 0.2f, left, 0.2f};
    vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
  }
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GLfloat)), vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // With a buffer bound, the null pointer means offset 0 in it, and stride 0 means the x, y pairs
  // are tightly packed.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  for (int frame = 0; frame < frames; frame++) {
    SDL_Event event;
    // Events are taken off the queue and dropped, so a request to close the window does not
    // shorten the run.
    while (SDL_PollEvent(&event)) {}
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.1f, 0.1f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUniform1f(shift, 0.05f * GLfloat(frame % 20) / 20);
    glUniform4f(colour, 0.9f, 0.6f, 0.2f, 1);
    glDrawArrays(GL_TRIANGLES, 0, 6 * kQuads);
    SDL_GL_SwapWindow(window);
  }
  // Read before the context and window are destroyed, so what they hold still counts.
  const bench::Resident lastFrame = bench::resident();
  std::printf("resident MB in the last frame %.1f, peak %.1f\n", lastFrame.nowMb, lastFrame.peakMb);
  std::fflush(stdout);

  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
