#pragma once
// The GLSL 1.20 texts of the GL back end's own programs: the flat colour for fills, and the
// built-in quad shader's three forms for quads whose corners are already in window pixels. The
// quad shader's texts themselves are the ones in render/QuadShaderSource.h.
namespace backend::gl {

extern const char* const kSolidVertexSource;
extern const char* const kSolidFragmentSource;

// Texels unchanged (hasTransform false); times the corner alpha; and through the corner colour
// transform. The same arithmetic as the quad shader's branches, without the branches, so the
// driver runs only what a batch needs.
extern const char* const kWindowQuadVertexSource;
extern const char* const kPlainQuadFragmentSource;
extern const char* const kAlphaQuadFragmentSource;
extern const char* const kColouredQuadVertexSource;
extern const char* const kColouredQuadFragmentSource;
// The alpha form for quads drawn as point sprites (an unrotated square): the texture coordinate of
// the square's top-left corner and the texels it spans, stretched over gl_PointCoord.
extern const char* const kPointQuadVertexSource;
extern const char* const kPointQuadFragmentSource;
// Texels unchanged, for cut-outs (every texel opaque or transparent black) drawn with blending
// off: an opaque texel replaces the pixel, a transparent one is discarded and leaves it, which
// is what source-over gives for them.
extern const char* const kCutoutQuadFragmentSource;
extern const char* const kCutoutPointFragmentSource;

} // namespace backend::gl
