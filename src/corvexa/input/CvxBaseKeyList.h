#pragma once
// One input state asked of every key of a key manager: whether any key is in
// it (ANY), whether none is (NONE), or whether a named key is.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace corvexa::input {

class CvxKeyManager;

class CvxBaseKeyList : public runtime::Object {
  friend runtime::Access;

protected:
  CvxBaseKeyList() = default;

public:
  int32_t status = 0;  // the state looked for: -1, 0, 1 or 2
  std::weak_ptr<CvxKeyManager> keyManager;  // the manager owns its lists

  void init(int32_t status, const std::shared_ptr<CvxKeyManager>& keyManager);

  bool get_ANY() const;
  bool get_NONE() const;
  bool check(int32_t keyCode) const;  // through the manager's checkStatus, ANY and NONE included
  bool check(const std::string& keyName) const;  // a name of CvxKey::fromStringMap; other names are never in the state
};

} // namespace corvexa::input
