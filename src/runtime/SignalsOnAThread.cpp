#include "runtime/SignalsOnAThread.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace runtime {

namespace {
constexpr int kSignals[2] = {SIGTERM, SIGINT};

// What the handler reads: the pipe's write end, and how many handlers are using it.
struct Shared {
  std::atomic<int> writeEnd{-1};
  std::atomic<int> handlersRunning{0};
};

Shared& shared() {
  static Shared state;
  return state;
}

void tellTheListener(int signal) {
  const int saved = errno;
  Shared& state = shared();
  state.handlersRunning.fetch_add(1);
  const unsigned char number = static_cast<unsigned char>(signal);
  const int fd = state.writeEnd.load();
  if (fd >= 0) [[maybe_unused]] const ssize_t written = write(fd, &number, 1);
  state.handlersRunning.fetch_sub(1);
  errno = saved;
}
} // namespace

SignalsOnAThread::SignalsOnAThread(std::function<void(int signal)> heard) : heard_(std::move(heard)) {
  if (pipe2(pipe_, O_CLOEXEC) != 0) return;  // then nothing changes: the handlers before stay
  shared().writeEnd.store(pipe_[1]);
  listener_ = std::thread([this] { listen(); });
  struct sigaction ours {};
  ours.sa_handler = tellTheListener;
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) {
    sigaction(kSignals[i], nullptr, &before_[i]);
    const bool ignored = !(before_[i].sa_flags & SA_SIGINFO) && before_[i].sa_handler == SIG_IGN;
    installed_[i] = !ignored && sigaction(kSignals[i], &ours, nullptr) == 0;
  }
}

SignalsOnAThread::~SignalsOnAThread() {
  if (pipe_[1] < 0) return;
  for (int i = 0; i < 2; ++i)
    if (installed_[i]) sigaction(kSignals[i], &before_[i], nullptr);
  const unsigned char stop = 0;
  while (write(pipe_[1], &stop, 1) < 0 && errno == EINTR) {
  }
  listener_.join();
  // A handler that came before the old ones were back may still hold the write end.
  Shared& state = shared();
  state.writeEnd.store(-1);
  while (state.handlersRunning.load() > 0) std::this_thread::yield();
  close(pipe_[0]);
  close(pipe_[1]);
}

void SignalsOnAThread::listen() {
  unsigned char number = 0;
  for (;;) {
    const ssize_t got = read(pipe_[0], &number, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1 || number == 0) return;
    heard_(number);
  }
}

} // namespace runtime
