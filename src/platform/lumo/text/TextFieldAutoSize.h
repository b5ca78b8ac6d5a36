#pragma once
// How a text field's box follows its text: LEFT grows it from the top-left corner, NONE keeps it.
// CENTER and RIGHT are kept and behave as LEFT.
#include <cstdint>

namespace lumo::text {

enum class TextFieldAutoSize : int32_t { CENTER = 0, LEFT = 1, NONE = 2, RIGHT = 3 };

} // namespace lumo::text
