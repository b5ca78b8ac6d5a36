#pragma once
// A named slot of local save data: a record of values that the platform's
// shared-object store reads from a file once and writes back on flush and
// when the application exits.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "corvexa/util/CvxSaveStatus.h"
#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Callback.h"
#include "runtime/Dyn.h"
#include "runtime/Object.h"

namespace lumo::net {
class SharedObject;
} // namespace lumo::net

namespace corvexa::util {

class CvxSave : public runtime::Object, public ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxSave() = default;

public:
  using OnComplete = runtime::Callback<void(bool)>;

  std::shared_ptr<runtime::DynRecord> data;  // the store's record, shared with it; null while unbound
  std::optional<std::string> name;
  std::optional<std::string> path;

  // Connects the slot to the store's object of that name; false, and unbound, when the store refuses it.
  bool bind(const std::optional<std::string>& name, const std::optional<std::string>& path = std::nullopt);
  // Writes the record; false at once when unbound (the callback is not called). The size is not used.
  bool flush(int32_t minFileSize = 0, OnComplete onComplete = nullptr);
  // Reports the status to the flush's callback; true exactly for SUCCESS.
  bool onDone(CvxSaveStatus status);
  bool checkBinding() const;  // bound to a shared object
  void destroy() override;    // unbound again; the store keeps its object and record

private:
  std::shared_ptr<lumo::net::SharedObject> _sharedObject;
  OnComplete _onComplete;
  bool _closeRequested = false;  // destroy after reporting; nothing sets it yet
};

} // namespace corvexa::util
