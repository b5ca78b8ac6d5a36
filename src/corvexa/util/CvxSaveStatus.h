#pragma once
#include <cstdint>
#include <string>

namespace corvexa::util {

// How a save slot's flush ended: written, not written (the store keeps the record), or the store failed.
enum class CvxSaveStatus : int32_t { SUCCESS = 0, PENDING = 1, ERROR = 2 };

std::string toString(CvxSaveStatus status);  // "CvxSaveStatus.SUCCESS", ...

} // namespace corvexa::util
