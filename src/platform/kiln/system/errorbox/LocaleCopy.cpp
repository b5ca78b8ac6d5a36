/*
 * Duplicates the global locale, which each Use installs on its own thread.
 */
#include "kiln/system/errorbox/LocaleCopy.h"

namespace kiln::system::errorbox {

LocaleCopy::LocaleCopy() : copy_(duplocale(LC_GLOBAL_LOCALE)) {}

LocaleCopy::~LocaleCopy() {
  if (copy_) freelocale(copy_);
}

// Null before_ means nothing was switched, so nothing is restored.
LocaleCopy::Use::Use(const LocaleCopy& copy) : before_(copy.copy_ ? uselocale(copy.copy_) : nullptr) {}

LocaleCopy::Use::~Use() {
  if (before_) uselocale(before_);
}

} // namespace kiln::system::errorbox
