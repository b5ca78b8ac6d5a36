#pragma once
// While it lives, the environment's locale variables (LC_ALL, LC_CTYPE, LANG) are as given, null
// for unset; they are as they were afterwards.
#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

class LocaleVariables {
public:
  LocaleVariables(const char* lcAll, const char* lcCtype, const char* lang) {
    const char* given[] = {lcAll, lcCtype, lang};
    for (int i = 0; i < 3; ++i) {
      if (const char* value = std::getenv(kNames[i])) before_[i] = value;
      if (given[i]) ::setenv(kNames[i], given[i], 1);
      else ::unsetenv(kNames[i]);
    }
  }
  ~LocaleVariables() {
    for (int i = 0; i < 3; ++i) {
      if (before_[i]) ::setenv(kNames[i], before_[i]->c_str(), 1);
      else ::unsetenv(kNames[i]);
    }
  }
  LocaleVariables(const LocaleVariables&) = delete;
  LocaleVariables& operator=(const LocaleVariables&) = delete;

private:
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::optional<std::string> before_[3];
};

} // namespace testsupport
