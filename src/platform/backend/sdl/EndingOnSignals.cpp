#include "backend/sdl/EndingOnSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace backend::sdl {

namespace {
// What the handler reads; written only while the signals are blocked.
struct Ending {
  const char* line = nullptr;
  size_t length = 0;
  int status = 1;
};
Ending endings[2];           // SIGTERM, SIGINT
volatile sig_atomic_t errorOutput = STDERR_FILENO;  // standard error as it was when the ending was made

constexpr int kSignals[2] = {SIGTERM, SIGINT};

void endOnSignal(int signal) {
  const Ending& ending = endings[signal == SIGTERM ? 0 : 1];
  if (ending.length > 0) [[maybe_unused]] const ssize_t written = write(errorOutput, ending.line, ending.length);
  _exit(ending.status);
}

Ending endingOf(const SignalEnding& given) { return {given.line.c_str(), given.line.size(), given.status}; }

// Runs change with SIGTERM and SIGINT held back, so the handler never reads a half-made ending.
template <typename Change> void withSignalsBlocked(Change change) {
  sigset_t both, before;
  sigemptyset(&both);
  for (int signal : kSignals) sigaddset(&both, signal);
  pthread_sigmask(SIG_BLOCK, &both, &before);
  change();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}
} // namespace

struct EndingOnSignals::Saved {
  Ending endings[2];
  int errorOutput;
  struct sigaction actions[2];
};

EndingOnSignals::EndingOnSignals(SignalEnding onTerminate, SignalEnding onInterrupt)
    : onTerminate_(std::move(onTerminate)), onInterrupt_(std::move(onInterrupt)), saved_(std::make_unique<Saved>()) {
  // Standard error may be pointed elsewhere for a while (the video start holds what libraries say).
  const int output = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  withSignalsBlocked([&] {
    saved_->endings[0] = endings[0];
    saved_->endings[1] = endings[1];
    saved_->errorOutput = errorOutput;
    endings[0] = endingOf(onTerminate_);
    endings[1] = endingOf(onInterrupt_);
    errorOutput = output >= 0 ? output : STDERR_FILENO;
    struct sigaction ending {};
    ending.sa_handler = endOnSignal;
    sigemptyset(&ending.sa_mask);
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &ending, &saved_->actions[i]);
  });
}

EndingOnSignals::~EndingOnSignals() {
  const int output = errorOutput;
  withSignalsBlocked([&] {
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &saved_->actions[i], nullptr);
    endings[0] = saved_->endings[0];
    endings[1] = saved_->endings[1];
    errorOutput = saved_->errorOutput;
  });
  if (output != STDERR_FILENO) close(output);
}

int EndingOnSignals::statusOfSignal(int signal) { return 128 + signal; }

} // namespace backend::sdl
