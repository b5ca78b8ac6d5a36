#pragma once

namespace corvexa::input::actions {

// The kind of an action or a binding.
enum class CvxInputType { DIGITAL, ANALOG };

} // namespace corvexa::input::actions
