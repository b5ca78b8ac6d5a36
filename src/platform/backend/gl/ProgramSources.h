#pragma once
// The GLSL 1.20 texts the GL back end compiles itself: the quad shader, which also draws bitmaps
// and bitmap fills (and any quad batch whose shader brings no texts), and a flat colour for fills.
namespace backend::gl {

extern const char* const kQuadVertexSource;
extern const char* const kQuadFragmentSource;
extern const char* const kSolidVertexSource;
extern const char* const kSolidFragmentSource;

} // namespace backend::gl
