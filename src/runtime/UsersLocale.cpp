#include "runtime/UsersLocale.h"

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace runtime {

namespace {
std::string& noted() {
  static std::string language;
  return language;
}
} // namespace

void takeTheUsersLocale() {
  // A locale the system lacks leaves every category in "C"; the language is still the player's.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  noted() = languageOfTheEnvironment();
}

std::string languageOfTheEnvironment() {
  std::string_view name;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      name = value;
      break;
    }
  }
  name = name.substr(0, name.find_first_of(".@"));
  if (name == "C" || name == "POSIX") return "";
  return std::string(name);
}

const std::string& usersLanguage() { return noted(); }

} // namespace runtime
