#pragma once
// The style enumerations of Graphics.lineStyle and drawTriangles (stored, not drawn).
namespace lumo::display {

enum class LineScaleMode { HORIZONTAL = 0, NONE = 1, NORMAL = 2, VERTICAL = 3 };
enum class CapsStyle { NONE = 0, ROUND = 1, SQUARE = 2 };
enum class JointStyle { BEVEL = 0, MITER = 1, ROUND = 2 };
enum class TriangleCulling { NEGATIVE = 0, NONE = 1, POSITIVE = 2 };

} // namespace lumo::display
