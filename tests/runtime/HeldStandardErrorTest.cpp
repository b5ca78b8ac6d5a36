#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/AddressSanitizer.h"
#include "runtime/HeldStandardError.h"
#include "runtime/Warning.h"

namespace {

// What another library does: straight to the descriptor, or through stdio.
void libraryWrites(const std::string& line) {
  if (write(2, line.data(), line.size()) < 0) ADD_FAILURE() << "write";
  std::fputs("through stdio\n", stderr);
}

using Lines = std::vector<std::string>;

// The tests hold, as a player who asked no library for its own output.
void askForNoLibraryOutput() {
  for (const char* name : runtime::kLibraryOutputVariables) unsetenv(name);
}

} // namespace

// Another library's lines are held for the holder, ours (from any thread) still reach standard
// error, and once released standard error is where it was.
TEST(HeldStandardError, HoldsTheLibrariesLinesButNotOursAndGivesStandardErrorBack) {
  askForNoLibraryOutput();
  testing::internal::CaptureStderr();
  Lines held;
  {
    runtime::HeldStandardError hold;
    libraryWrites("No plugins found, falling back on no decorations\n");
    runtime::warn(runtime::WarningArea::Kiln, "ours");
    std::thread([] { runtime::warn(runtime::WarningArea::LumoMedia, "ours from the audio thread"); }).join();
    std::fputs("no newline at the end", stderr);
    held = hold.release();
    EXPECT_EQ(hold.release(), Lines{}) << "released once";
  }
  std::fputs("after\n", stderr);
  EXPECT_EQ(held, (Lines{"No plugins found, falling back on no decorations", "through stdio", "no newline at the end"}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "kiln: ours\nlumo.media: ours from the audio thread\nafter\n");
}

TEST(HeldStandardError, AHoldInsideAnotherLeavesTheLinesToTheOuterOne) {
  askForNoLibraryOutput();
  testing::internal::CaptureStderr();
  Lines inner, outer;
  {
    runtime::HeldStandardError outside;
    {
      runtime::HeldStandardError inside;
      libraryWrites("inner\n");
      inner = inside.release();
    }
    libraryWrites("outer\n");
    outer = outside.release();
  }
  EXPECT_EQ(inner, Lines{});
  EXPECT_EQ(outer, (Lines{"inner", "through stdio", "outer", "through stdio"}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A player who asks a library for its own output sees it as it comes: nothing is held. A variable
// set to nothing or to 0 asks for nothing.
TEST(HeldStandardError, APlayerWhoAsksForALibrarysOwnOutputGetsIt) {
  struct Case {
    const char* variable;
    const char* value;
    bool asks;
  };
  const Case cases[] = {
      {"WAYLAND_DEBUG", "1", true},         {"WAYLAND_DEBUG", "client", true}, {"SDL_EVENT_LOGGING", "1", true},
      {"SDL_AUDIO_ALSA_DEBUG", "1", true},  {"PULSE_LOG", "4", true},          {"XKB_LOG_LEVEL", "debug", true},
      {"WAYLAND_DEBUG", "", false},         {"SDL_EVENT_LOGGING", "0", false}, {"LIBDECOR_FORCE_CSD", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    askForNoLibraryOutput();
    setenv(c.variable, c.value, 1);
    testing::internal::CaptureStderr();
    runtime::HeldStandardError hold;
    libraryWrites("[1234.567] -> wl_display@1.get_registry(new id wl_registry@2)\n");
    const Lines held = hold.release();
    const std::string seen = testing::internal::GetCapturedStderr();
    unsetenv(c.variable);
    const std::string written = "[1234.567] -> wl_display@1.get_registry(new id wl_registry@2)\nthrough stdio\n";
    EXPECT_EQ(seen, c.asks ? written : "");
    EXPECT_EQ(held.size(), c.asks ? 0u : 2u);
  }
}

namespace {

// A program started by fork and exec, its standard output read: as a library starts a helper.
std::string outputOfAProgram(const char* script) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execl("/bin/sh", "sh", "-c", script, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return text;
}

} // namespace

// A helper a library starts during the hold inherits no descriptor of the hold's, and its
// standard error is the real one, as if it were started before.
TEST(HeldStandardError, AProgramStartedMeanwhileInheritsWhatOneStartedBeforeWould) {
  askForNoLibraryOutput();
  const char* script = "ls /proc/self/fd; readlink /proc/self/fd/2; echo a helper of the library >&2";
  testing::internal::CaptureStderr();
  const std::string before = outputOfAProgram(script);
  runtime::HeldStandardError hold;
  const std::string during = outputOfAProgram(script);
  const Lines held = hold.release();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "a helper of the library\na helper of the library\n");
  EXPECT_EQ(during, before);
  EXPECT_EQ(held, Lines{});
}

namespace {

void faultOnAProtectedPage() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile char*>(page) = 1;
}

void alsoSaysItsOwn(int) {
  const char line[] = "the handler that was in place\n";
  if (write(2, line, sizeof line - 1) < 0) _exit(8);
  _exit(7);
}

// Its exit code, or abort() where ASAN_OPTIONS ask for it.
bool endsAsTheSanitizerEnds(int status) {
  return (WIFEXITED(status) && WEXITSTATUS(status) == 1) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
}

} // namespace

// A library that writes during the hold and then crashes: what it wrote reaches the real standard
// error, and the process ends as it would have, by the same signal.
TEST(HeldStandardErrorDeathTest, ACrashDuringTheHoldShowsWhatWasHeldAndEndsByTheSameSignal) {
  struct Case {
    const char* what;
    int signal;
    std::function<void()> crash;
  };
  const Case cases[] = {
      {"a fault", SIGSEGV, faultOnAProtectedPage},
      {"a trap", SIGILL, [] { __builtin_trap(); }},
      {"an abort", SIGABRT, [] { std::abort(); }},
      {"a bus error sent", SIGBUS, [] { std::raise(SIGBUS); }},
      {"a floating-point error sent", SIGFPE, [] { std::raise(SIGFPE); }},
  };
  askForNoLibraryOutput();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          std::signal(c.signal, SIG_DFL);  // as the game has it (a sanitizer puts in its own)
          runtime::HeldStandardError hold;
          libraryWrites("the library's last words\n");
          c.crash();
          _exit(0);
        },
        testing::KilledBySignal(c.signal), "^the library's last words\nthrough stdio\n$");
  }
}

// A handler in place before the hold (a sanitizer's, reporting the crash) still runs, after what
// was held, and writes to the real standard error.
TEST(HeldStandardErrorDeathTest, TheHandlerInPlaceBeforeTheHoldStillEndsTheProcess) {
  askForNoLibraryOutput();
  EXPECT_EXIT(
      {
        std::signal(SIGSEGV, alsoSaysItsOwn);
        runtime::HeldStandardError hold;
        libraryWrites("the library's last words\n");
        faultOnAProtectedPage();
        _exit(0);
      },
      testing::ExitedWithCode(7), "^the library's last words\nthrough stdio\nthe handler that was in place\n$");
  if (!runtime::kAddressSanitizer) return;
  EXPECT_EXIT(
      {
        runtime::HeldStandardError hold;
        libraryWrites("the library's last words\n");
        faultOnAProtectedPage();
        _exit(0);
      },
      endsAsTheSanitizerEnds, "^the library's last words\nthrough stdio\n.*AddressSanitizer: SEGV");
}

// Once the hold has ended, a crash ends the process as before, with nothing more said.
TEST(HeldStandardErrorDeathTest, AfterTheHoldACrashIsTheHandlerOfBefore) {
  askForNoLibraryOutput();
  EXPECT_EXIT(
      {
        std::signal(SIGSEGV, alsoSaysItsOwn);
        {
          runtime::HeldStandardError hold;
          libraryWrites("dropped\n");
        }
        faultOnAProtectedPage();
        _exit(0);
      },
      testing::ExitedWithCode(7), "^the handler that was in place\n$");
}
