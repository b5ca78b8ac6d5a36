#pragma once

namespace corvexa::util {

// Something that holds references and lets them go in destroy().
class ICvxDestroyable {
public:
  virtual ~ICvxDestroyable() = default;
  virtual void destroy() = 0;  // drops what the object holds and resets its state
};

} // namespace corvexa::util
