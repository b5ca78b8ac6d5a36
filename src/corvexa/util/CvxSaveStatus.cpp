/*
 * Gives each flush status its qualified name as text; a value outside the enum reads as ERROR.
 */
#include "corvexa/util/CvxSaveStatus.h"

namespace corvexa::util {

std::string toString(CvxSaveStatus status) {
  switch (status) {
    case CvxSaveStatus::SUCCESS: return "CvxSaveStatus.SUCCESS";
    case CvxSaveStatus::PENDING: return "CvxSaveStatus.PENDING";
    case CvxSaveStatus::ERROR: return "CvxSaveStatus.ERROR";
  }
  return "CvxSaveStatus.ERROR";
}

} // namespace corvexa::util
