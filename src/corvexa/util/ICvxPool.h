#pragma once

namespace corvexa::util {

// Marks the pools; they share no operation that code outside them calls.
class ICvxPool {
public:
  virtual ~ICvxPool() = default;
};

} // namespace corvexa::util
