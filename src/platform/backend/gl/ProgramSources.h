#pragma once
// The GLSL 1.20 texts of the GL back end's own flat colour for fills; the quad shader's texts
// are the ones in render/QuadShaderSource.h.
namespace backend::gl {

extern const char* const kSolidVertexSource;
extern const char* const kSolidFragmentSource;

} // namespace backend::gl
