#pragma once
// A named slot of local save data: a record of values that the platform's
// store keeps on disk. The store is not there yet, so a slot stays unbound:
// no record, nothing read or written.
#include <memory>
#include <optional>
#include <string>

#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Dyn.h"
#include "runtime/Object.h"

namespace corvexa::util {

class CvxSave : public runtime::Object, public ICvxDestroyable {
public:
  std::shared_ptr<runtime::DynRecord> data;  // the store's record; null while unbound
  std::optional<std::string> name;
  std::optional<std::string> path;

  void destroy() override;  // unbound again; the store keeps its record
};

} // namespace corvexa::util
