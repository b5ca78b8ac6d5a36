#include "runtime/HeldStandardError.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#if defined(__unix__)
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace runtime {

namespace {

#if defined(__unix__)
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kFatalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
#endif

// One home for the hold. The descriptors are atomics: a fatal signal's handler and a child just
// forked read them from any thread, without the mutex.
struct Hold {
  std::mutex mutex;
  int holders = 0;
  std::atomic<int> realError{-1};  // a copy of descriptor 2 as it was; -1 while nothing is held
  std::atomic<int> kept{-1};       // the file descriptor 2 points at meanwhile
  std::atomic<bool> passedOn{false};
  bool forkWatched = false;
#if defined(__unix__)
  struct sigaction before[kFatalCount]{};  // the actions the hold's handlers stand in for
#endif
};

constinit Hold state;

#if defined(__unix__)

void writeAll(int descriptor, const char* bytes, size_t size) {
  for (size_t written = 0; written < size;) {
    const ssize_t now = write(descriptor, bytes + written, size - written);
    if (now <= 0) return;
    written += size_t(now);
  }
}

// Deleted from the start, so it dies with the process; close-on-exec, like the copy of standard
// error, so nothing started meanwhile inherits it but as descriptor 2.
int openHeldFile() {
  const int file = open(P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (file >= 0) return file;
  char name[] = P_tmpdir "/ozmira-held-XXXXXX";  // a file system without O_TMPFILE
  const int named = mkostemp(name, O_CLOEXEC);
  if (named >= 0) unlink(name);
  return named;
}

std::string heldText(int file) {
  std::string text;
  char buffer[4096];
  off_t at = 0;
  for (ssize_t n; (n = pread(file, buffer, sizeof buffer, at)) > 0; at += n) text.append(buffer, size_t(n));
  return text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Only async-signal-safe calls from here on: these run in a fatal signal's handler and in a
// child between fork and exec.

void passOnWhatWasHeld() {
  const int real = state.realError.load(), kept = state.kept.load();
  if (real < 0 || kept < 0 || state.passedOn.exchange(true)) return;
  char buffer[4096];
  off_t at = 0;
  for (ssize_t n; (n = pread(kept, buffer, sizeof buffer, at)) > 0; at += n) writeAll(real, buffer, size_t(n));
  dup2(real, 2);  // what the ending writes (a sanitizer's report) reaches the player too
}

void realErrorInTheChild() {
  const int real = state.realError.load();
  if (real >= 0) dup2(real, 2);
}

size_t fatalIndex(int signal) {
  size_t i = 0;
  while (i + 1 < kFatalCount && kFatalSignals[i] != signal) ++i;
  return i;
}

void passOnAndEnd(int signal, siginfo_t* info, void* context) {
  passOnWhatWasHeld();
  const struct sigaction& before = state.before[fatalIndex(signal)];
  sigaction(signal, &before, nullptr);
  if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) return before.sa_sigaction(signal, info, context);
  if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN)
    return before.sa_handler(signal);
  // Blocked until this returns; a fault comes again by itself, a sent signal needs sending again.
  raise(signal);
}

void handleFatalSignals() {
  struct sigaction ours {};
  ours.sa_sigaction = passOnAndEnd;
  ours.sa_flags = SA_SIGINFO | SA_ONSTACK;  // on a sanitizer's alternate stack where it keeps one
  sigemptyset(&ours.sa_mask);
  for (size_t i = 0; i < kFatalCount; ++i) sigaction(kFatalSignals[i], &ours, &state.before[i]);
}

// A handler put in over ours meanwhile stays.
void restoreFatalSignals() {
  for (size_t i = 0; i < kFatalCount; ++i) {
    struct sigaction now {};
    sigaction(kFatalSignals[i], nullptr, &now);
    if ((now.sa_flags & SA_SIGINFO) && now.sa_sigaction == passOnAndEnd) sigaction(kFatalSignals[i], &state.before[i], nullptr);
  }
}

void hold() {
  const int kept = openHeldFile();
  const int real = kept >= 0 ? fcntl(2, F_DUPFD_CLOEXEC, 3) : -1;
  if (real < 0 || dup2(kept, 2) < 0) {  // nothing held: the lines go where they went
    if (real >= 0) close(real);
    if (kept >= 0) close(kept);
    return;
  }
  if (!std::exchange(state.forkWatched, true)) pthread_atfork(nullptr, nullptr, realErrorInTheChild);
  state.passedOn = false;
  state.realError = real;
  state.kept = kept;
  handleFatalSignals();
}

std::vector<std::string> giveBack() {
  const int real = state.realError.load(), kept = state.kept.load();
  if (real < 0 || kept < 0) return {};
  dup2(real, 2);
  state.realError = -1;
  state.kept = -1;
  close(real);
  restoreFatalSignals();
  std::vector<std::string> lines = linesOf(heldText(kept));
  close(kept);
  return lines;
}

#endif

} // namespace

bool libraryOutputAskedFor(const std::function<const char*(const char*)>& variable) {
  for (const char* name : kLibraryOutputVariables) {
    const char* value = variable(name);
    if (value && *value && std::strcmp(value, "0") != 0) return true;
  }
  return false;
}

HeldStandardError::HeldStandardError() {
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.holders++ > 0 || libraryOutputAskedFor(std::getenv)) return;
#if defined(__unix__)
  std::fflush(stderr);
  hold();
#endif
}

HeldStandardError::~HeldStandardError() { release(); }

std::vector<std::string> HeldStandardError::release() {
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!holding_) return {};
  holding_ = false;
  if (--state.holders > 0) return {};
#if defined(__unix__)
  std::fflush(stderr);
  return giveBack();
#else
  return {};
#endif
}

void writeStandardErrorLine(std::string_view text) {
  std::lock_guard<std::mutex> lock(state.mutex);
  std::string line(text);
  line += '\n';
#if defined(__unix__)
  if (const int real = state.realError.load(); real >= 0) return writeAll(real, line.data(), line.size());
#endif
  std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace runtime
