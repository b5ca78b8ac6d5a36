#pragma once

namespace corvexa::input {

// Marks every input object; nothing calls through it.
class ICvxInput {
public:
  virtual ~ICvxInput() = default;
};

} // namespace corvexa::input
