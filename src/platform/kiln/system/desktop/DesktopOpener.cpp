#include "kiln/system/desktop/DesktopOpener.h"

#if defined(__unix__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/LauncherHandover.h"
#else
#include "backend/sdl/SdlOpener.h"
#endif

namespace kiln::system::desktop {

#if defined(__unix__) && !defined(__ANDROID__)
namespace {

// Each is the game's own child until reaped here: SIGCHLD keeps its default (main takes it back
// from a launcher that ignored it), so the kernel never reaps one and its id is never another's.
struct RunningOpener {
  pid_t pid = 0;
  OpenerEnded ended;
};

std::vector<RunningOpener>& runningOpeners() {
  static std::vector<RunningOpener> openers;
  return openers;
}

// Where execlp would find the program: each folder of PATH (an empty entry is the current
// folder), or the C library's default search path when PATH is unset.
bool onSearchPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/bin:/usr/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return true;
    start = end + 1;
  }
  return false;
}

// Without a desktop xdg-open runs the browser in the foreground and ends with the browser's
// status, so a status is told as just that, never as a page that failed to open.
std::string openerEnd(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status)) return "xdg-open exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "xdg-open was ended by signal " + std::to_string(WTERMSIG(status));
  return "";
}

// The game's environment less LD_PRELOAD, as SDL's own opener has it: a library preloaded into
// the game (Steam's overlay, say) keeps a browser from starting. What the game set for itself
// alone stays out too: xdg-open may start a session bus the game keeps libdbus from starting.
std::vector<char*> openerEnvironment() {
  std::vector<char*> entries;
  for (char** entry = environ; *entry; ++entry)
    if (std::string_view(*entry).substr(0, 11) != "LD_PRELOAD=" && !runtime::isTheGamesOwnVariable(*entry))
      entries.push_back(*entry);
  entries.push_back(nullptr);
  return entries;
}

// The signals as the launcher gave them: SIGTERM it blocked, which the game unblocked for itself,
// reaches a browser blocked as it would have without the game between.
int giveLauncherSignals(posix_spawnattr_t& attributes) {
  const runtime::LauncherSignals& given = runtime::launcherSignals();
  int error = ::posix_spawnattr_setsigmask(&attributes, &given.mask);
  if (error == 0) error = ::posix_spawnattr_setsigdefault(&attributes, &given.defaulted);
  if (error == 0) error = ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  return error;
}

// xdg-open with the address as its one argument, never through a shell, and with no terminal:
// what it prints (a screenful when it finds no browser) stays off the game's standard error.
int spawnOpener(pid_t& opener, char* const arguments[]) {
  posix_spawn_file_actions_t streams;
  int error = ::posix_spawn_file_actions_init(&streams);
  if (error != 0) return error;
  posix_spawnattr_t attributes;
  error = ::posix_spawnattr_init(&attributes);
  if (error != 0) {
    ::posix_spawn_file_actions_destroy(&streams);
    return error;
  }
  error = giveLauncherSignals(attributes);
  if (error == 0) error = ::posix_spawn_file_actions_addopen(&streams, 0, "/dev/null", O_RDONLY, 0);
  if (error == 0) error = ::posix_spawn_file_actions_addopen(&streams, 1, "/dev/null", O_WRONLY, 0);
  if (error == 0) error = ::posix_spawn_file_actions_adddup2(&streams, 1, 2);
  const std::vector<char*> environment = openerEnvironment();
  if (error == 0) error = ::posix_spawnp(&opener, arguments[0], &streams, &attributes, arguments, environment.data());
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&streams);
  return error;
}

} // namespace

bool openUrl(const std::string& url, std::string* reason, OpenerEnded ended) {
  // SDL hands the address to xdg-open from a grandchild and answers success whether the opener
  // is there or not and whatever it ends with: the game starts it and hears its end itself.
  if (!onSearchPath("xdg-open")) {
    if (reason) *reason = "no xdg-open on the PATH to hand it to a browser";
    return false;
  }
  std::string program = "xdg-open", address = url;
  char* arguments[] = {program.data(), address.data(), nullptr};
  pid_t opener = 0;
  if (const int error = spawnOpener(opener, arguments); error != 0) {
    if (reason) *reason = std::string("xdg-open cannot be started: ") + std::strerror(error);
    return false;
  }
  runningOpeners().push_back({opener, std::move(ended)});
  return true;
}

size_t reapOpeners() {
  std::vector<RunningOpener> stillRunning;
  std::vector<std::pair<OpenerEnded, std::string>> heard;
  for (RunningOpener& opener : runningOpeners()) {
    int status = 0;
    pid_t waited = -1;
    do waited = ::waitpid(opener.pid, &status, WNOHANG);
    while (waited < 0 && errno == EINTR);
    if (waited == 0) stillRunning.push_back(std::move(opener));
    else if (waited == opener.pid && opener.ended) heard.emplace_back(std::move(opener.ended), openerEnd(status));
    // A child someone else reaped (a library waiting for any child) runs no more either.
  }
  runningOpeners() = std::move(stillRunning);
  for (auto& [ended, end] : heard) ended(end);
  return runningOpeners().size();
}

#else

bool openUrl(const std::string& url, std::string* reason, OpenerEnded ended) {
  if (!backend::sdl::openUrl(url, reason)) return false;
  if (ended) ended("");
  return true;
}

size_t reapOpeners() { return 0; }

#endif

} // namespace kiln::system::desktop
