#pragma once
// The player's locale. The process takes it once at the start, for every category but numbers,
// which stay in the "C" locale: the number rules are locale-free, and a library that prints or
// reads a number through the C library must write it as they do.
#include <string>

namespace runtime {

// Sets the process's locale from the environment, numbers aside, and notes the player's
// language. First thing in main, before any thread: neither setlocale nor getenv is safe beside
// another thread that changes them.
void takeTheUsersLocale();
// The language the environment names for characters, by POSIX's order (LC_ALL, LC_CTYPE, LANG:
// the first set and not empty), without its codeset and modifier: "ja_JP" for "ja_JP.UTF-8";
// empty for "C", "POSIX" or none. Read at each call.
std::string languageOfTheEnvironment();
// The language as takeTheUsersLocale read it; empty before.
const std::string& usersLanguage();

} // namespace runtime
