// Loaded into the game (LD_PRELOAD) to hold its start as a slow disk would: a look at a file
// whose path ends with OZMIRA_HELD_FILE waits until a file at OZMIRA_HELD_UNTIL exists, so that a
// test decides when the start goes on (and fails, where that file is missing).
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

extern "C" __attribute__((visibility("default"))) int stat(const char* path, struct stat* info) {
  using Stat = int (*)(const char*, struct stat*);
  static const auto real = reinterpret_cast<Stat>(dlsym(RTLD_NEXT, "stat"));
  const char* held = std::getenv("OZMIRA_HELD_FILE");
  const char* until = std::getenv("OZMIRA_HELD_UNTIL");
  if (held && until && std::string_view(path).ends_with(held))
    while (::access(until, F_OK) != 0) ::usleep(10000);
  return real(path, info);
}
