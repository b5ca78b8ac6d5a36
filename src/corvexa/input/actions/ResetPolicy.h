#pragma once

namespace corvexa::input::actions {

// What an action manager removes when the engine switches states.
enum class ResetPolicy { NONE, ALL_SETS, DEFAULT_SET_ONLY };

} // namespace corvexa::input::actions
