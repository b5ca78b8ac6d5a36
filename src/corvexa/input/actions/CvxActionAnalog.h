#pragma once
// An action that would carry axis values; no binding of the engine fills them yet.
#include <memory>
#include <string>

#include "corvexa/input/actions/CvxAction.h"
#include "runtime/Callback.h"

namespace corvexa::input::actions {

class CvxActionAnalog : public CvxAction {
  friend runtime::Access;

protected:
  CvxActionAnalog() = default;

public:
  using Callback = runtime::Callback<void(const std::shared_ptr<CvxActionAnalog>&)>;

  Callback callback;

  void init(const std::string& name = "", const Callback& callback = nullptr);

  bool check() override;
  void update() override;
  void destroy() override;
};

} // namespace corvexa::input::actions
