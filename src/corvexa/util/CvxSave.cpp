#include "corvexa/util/CvxSave.h"

namespace corvexa::util {

void CvxSave::destroy() {
  data = nullptr;
  name.reset();
  path.reset();
}

} // namespace corvexa::util
