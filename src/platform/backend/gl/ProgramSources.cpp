#include "backend/gl/ProgramSources.h"

namespace backend::gl {

const char* const kSolidVertexSource = R"(attribute vec2 position;
uniform mat4 matrix;
void main(void) {
  gl_Position = matrix * vec4(position, 0.0, 1.0);
}
)";

const char* const kSolidFragmentSource = R"(uniform vec4 color;
void main(void) {
  gl_FragColor = color;
}
)";

} // namespace backend::gl
