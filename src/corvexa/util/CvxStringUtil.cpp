/*
 * Turns class paths and runtime types into dotted names. The getClassName overloads lead to
 * formatPackage: a pointer goes by way of its object, and an object by way of its registered class
 * or, failing that, its C++ type name.
 */
#include "corvexa/util/CvxStringUtil.h"

#include <cstdlib>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#include "runtime/Exception.h"

namespace corvexa::util {

namespace {

// The C++ name of a class the registry does not know, such as "corvexa::CvxBasic".
std::string cppName(const std::type_info& type) {
#if defined(__GNUG__)
  int status = 0;
  // The demangler allocates its result with malloc, so the text is copied and the buffer released
  // with free.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  if (status == 0 && demangled) {
    std::string name = demangled;
    std::free(demangled);
    return name;
  }
#endif
  std::string name = type.name();
  // Some compilers put the keyword before the type name; "class corvexa::CvxBasic" loses its first
  // six characters here.
  for (const char* prefix : {"class ", "struct "})
    if (name.starts_with(prefix)) return name.substr(std::string(prefix).size());
  return name;
}

} // namespace

std::optional<std::string> CvxStringUtil::formatPackage(const std::optional<std::string>& classPath, bool simple) {
  if (!classPath) return std::nullopt;
  std::string text;
  const std::string& path = *classPath;
  for (size_t i = 0; i < path.size(); i++) {
    if (path.compare(i, 2, "::") == 0) {
      text += '.';
      // Skips the second colon, so "a::b" gives "a.b"; a single colon is copied as it is.
      i++;
    } else {
      text += path[i];
    }
  }
  if (simple) {
    size_t dot = text.rfind('.');
    // "a.b.C" becomes "C"; a name without a dot stays whole.
    if (dot != std::string::npos) text = text.substr(dot + 1);
  }
  return text;
}

std::string CvxStringUtil::getClassName(const runtime::Object& object, bool simple) {
  if (runtime::ClassValue registered = runtime::ClassRegistry::findByType(typeid(object)))
    return getClassName(registered, simple);
  return *formatPackage(cppName(typeid(object)), simple);
}

std::string CvxStringUtil::getClassName(const std::shared_ptr<runtime::Object>& object, bool simple) {
  if (!object) runtime::throwNullAccess();
  return getClassName(*object, simple);
}

std::string CvxStringUtil::getClassName(runtime::ClassValue objectClass, bool simple) {
  if (!objectClass) runtime::throwNullAccess();
  return *formatPackage(objectClass->name, simple);
}

} // namespace corvexa::util
