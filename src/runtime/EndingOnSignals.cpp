#include "runtime/EndingOnSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

namespace runtime {

namespace {
constexpr int kSignals[2] = {SIGTERM, SIGINT};
} // namespace

struct EndingOnSignals::Published {
  SignalEnding endings[2];  // SIGTERM, SIGINT
  int errorOutput = -1;     // standard error as it was when the ending was made; -1 when no line is written
};

namespace {

// One home for what the endings share. The handler reads only `current` and counts itself in
// `handlersRunning`; making and ending take the mutex, which the handler never does.
struct Endings {
  std::atomic<const EndingOnSignals::Published*> current{nullptr};
  std::atomic<int> handlersRunning{0};
  std::atomic<int> passedOver{0};
  std::mutex changing;
  std::vector<const EndingOnSignals::Published*> live;  // in the order made; the last is current
  struct sigaction before[2];
  bool installed[2] = {false, false};
};

Endings& endings() {
  static Endings state;
  return state;
}

void endOnSignal(int signal) {
  Endings& shared = endings();
  shared.handlersRunning.fetch_add(1);
  const EndingOnSignals::Published* published = shared.current.load();
  if (!published) {
    // The last ending ended after this signal came: what is in place now takes it.
    shared.handlersRunning.fetch_sub(1);
    raise(signal);
    return;
  }
  const SignalEnding& ending = published->endings[signal == SIGTERM ? 0 : 1];
  if (ending.holds) {
    const int saved = errno;
    const bool holds = ending.holds();
    errno = saved;
    if (!holds) {
      shared.passedOver.fetch_add(1);
      shared.handlersRunning.fetch_sub(1);
      return;
    }
  }
  if (!ending.line.empty())
    [[maybe_unused]] const ssize_t written = write(published->errorOutput, ending.line.data(), ending.line.size());
  _exit(ending.status);
}

// The first ending puts the handler over whatever is in place, except over an ignored signal.
void installHandlers(Endings& shared) {
  struct sigaction ending {};
  ending.sa_handler = endOnSignal;
  sigemptyset(&ending.sa_mask);
  for (int i = 0; i < 2; ++i) {
    sigaction(kSignals[i], nullptr, &shared.before[i]);
    const bool ignored = !(shared.before[i].sa_flags & SA_SIGINFO) && shared.before[i].sa_handler == SIG_IGN;
    shared.installed[i] = !ignored && sigaction(kSignals[i], &ending, nullptr) == 0;
  }
}

void restoreHandlers(Endings& shared) {
  for (int i = 0; i < 2; ++i)
    if (shared.installed[i]) sigaction(kSignals[i], &shared.before[i], nullptr);
}

// A handler that read an ending before it was replaced may still be writing its line; it ends
// the process, so waiting for it never returns, and an ending it cannot have read is freed at once.
void freeOnceUnread(const EndingOnSignals::Published* published) {
  while (endings().handlersRunning.load() > 0) std::this_thread::yield();
  if (published->errorOutput > STDERR_FILENO) close(published->errorOutput);  // a copy of its own
  delete published;
}
} // namespace

EndingOnSignals::EndingOnSignals(SignalEnding onTerminate, SignalEnding onInterrupt)
    : published_(new Published{{std::move(onTerminate), std::move(onInterrupt)}}) {
  // Standard error may be pointed elsewhere for a while (the video start holds what libraries say).
  if (!published_->endings[0].line.empty() || !published_->endings[1].line.empty()) {
    const int output = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    published_->errorOutput = output >= 0 ? output : STDERR_FILENO;
  }
  Endings& shared = endings();
  const std::lock_guard<std::mutex> lock(shared.changing);
  shared.live.push_back(published_);
  shared.current.store(published_);
  if (shared.live.size() == 1) installHandlers(shared);
}

EndingOnSignals::~EndingOnSignals() {
  Endings& shared = endings();
  {
    const std::lock_guard<std::mutex> lock(shared.changing);
    shared.live.erase(std::find(shared.live.begin(), shared.live.end(), published_));
    if (shared.live.empty()) restoreHandlers(shared);
    shared.current.store(shared.live.empty() ? nullptr : shared.live.back());
  }
  freeOnceUnread(published_);
}

int EndingOnSignals::statusOfSignal(int signal) { return 128 + signal; }

int EndingOnSignals::passedOver() { return endings().passedOver.load(); }

} // namespace runtime
