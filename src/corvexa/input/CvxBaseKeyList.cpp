/*
 * Answers state questions about keys by reading the inputs the key manager owns: ANY and NONE scan
 * its key array, and a single key goes through its checkStatus. The manager is held weakly, so a
 * query locks it first, and once it is gone or destroyed no key counts as being in the state.
 */
#include "corvexa/input/CvxBaseKeyList.h"

#include "corvexa/input/CvxInput.h"
#include "corvexa/input/CvxKeyManager.h"
#include "corvexa/input/keyboard/CvxKey.h"

namespace corvexa::input {

void CvxBaseKeyList::init(int32_t status, const std::shared_ptr<CvxKeyManager>& keyManager) {
  runtime::Object::init();
  this->status = status;
  this->keyManager = keyManager;
}

bool CvxBaseKeyList::get_ANY() const {
  std::shared_ptr<CvxKeyManager> manager = keyManager.lock();
  if (!manager || !manager->_keyListArray) return false;
  for (const std::shared_ptr<CvxInput>& key : *manager->_keyListArray)
    if (key && key->hasState(status)) return true;  // each key's own input, without a lookup
  return false;
}

// The exact opposite of get_ANY in each case: an empty array, or no manager at all, gives true.
bool CvxBaseKeyList::get_NONE() const {
  std::shared_ptr<CvxKeyManager> manager = keyManager.lock();
  if (!manager || !manager->_keyListArray) return true;
  for (const std::shared_ptr<CvxInput>& key : *manager->_keyListArray)
    if (key && key->hasState(status)) return false;
  return true;
}

bool CvxBaseKeyList::check(int32_t keyCode) const {
  std::shared_ptr<CvxKeyManager> manager = keyManager.lock();
  return manager && manager->checkStatus(keyCode, status);
}

bool CvxBaseKeyList::check(const std::string& keyName) const {
  const auto& names = keyboard::CvxKey::fromStringMap();
  auto found = names.find(keyName);
  return found != names.end() && check(found->second);
}

} // namespace corvexa::input
