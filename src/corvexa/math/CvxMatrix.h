#pragma once
// The engine's working matrix: the platform matrix under the engine's name.
#include "lumo/geom/Matrix.h"

namespace corvexa::math {

class CvxMatrix : public lumo::geom::Matrix {};

} // namespace corvexa::math
