#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/UsersLocale.h"
#include "support/LocaleVariables.h"

namespace {

// The first of LC_ALL, LC_CTYPE and LANG that is set and not empty names the language, as POSIX
// orders them, its codeset and modifier dropped; "C" and "POSIX" name none.
TEST(UsersLocale, TheLanguageIsTheFirstVariableSetAndNotEmpty) {
  struct Case {
    const char *lcAll, *lcCtype, *lang;
    std::string language;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, "ja_JP.UTF-8", "ja_JP"},
      {nullptr, "zh_CN.UTF-8", "ja_JP.UTF-8", "zh_CN"},
      {"de_DE.UTF-8", "zh_CN.UTF-8", "ja_JP.UTF-8", "de_DE"},
      {"", "", "ja_JP.UTF-8", "ja_JP"},
      {"", "zh_TW", "", "zh_TW"},
      {"sr_RS.UTF-8@latin", nullptr, nullptr, "sr_RS"},
      {"ca_ES@valencia", nullptr, nullptr, "ca_ES"},
      {"C", nullptr, "ja_JP.UTF-8", ""},
      {nullptr, "POSIX", "ja_JP.UTF-8", ""},
      {nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, nullptr, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "(unset)") + " " + (c.lcCtype ? c.lcCtype : "(unset)") + " " +
                 (c.lang ? c.lang : "(unset)"));
    const testsupport::LocaleVariables variables(c.lcAll, c.lcCtype, c.lang);
    EXPECT_EQ(runtime::languageOfTheEnvironment(), c.language);
  }
}

// The process takes the player's locale but numbers: the C library prints and reads them with a
// point, whatever the player's locale writes.
TEST(UsersLocale, TheProcessTakesThePlayersLocaleButNumbers) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  {
    const testsupport::LocaleVariables variables(nullptr, nullptr, "de_DE.UTF-8");
    if (!std::setlocale(LC_ALL, "")) GTEST_SKIP() << "no de_DE.UTF-8 locale (install-deps.sh makes it)";
    std::setlocale(LC_ALL, "C");
    runtime::takeTheUsersLocale();
    EXPECT_EQ(runtime::usersLanguage(), "de_DE");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "de_DE.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char printed[16];
    std::snprintf(printed, sizeof printed, "%g", 0.5);
    EXPECT_STREQ(printed, "0.5");
    EXPECT_EQ(std::strtod("0.5", nullptr), 0.5);
  }
  std::setlocale(LC_ALL, before.c_str());
}

} // namespace
