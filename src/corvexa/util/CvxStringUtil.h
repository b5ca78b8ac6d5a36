#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/ClassRegistry.h"
#include "runtime/Object.h"

namespace corvexa::util {

class CvxStringUtil {
public:
  // "::" becomes "."; with simple, only the part after the last ".".
  static std::optional<std::string> formatPackage(const std::optional<std::string>& classPath, bool simple = false);
  // The class's full dotted name (the registry's, else the C++ name) through formatPackage.
  static std::string getClassName(const runtime::Object& object, bool simple = false);
  static std::string getClassName(const std::shared_ptr<runtime::Object>& object, bool simple = false);
  static std::string getClassName(runtime::ClassValue objectClass, bool simple = false);
};

} // namespace corvexa::util
