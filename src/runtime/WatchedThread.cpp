#include "runtime/WatchedThread.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace runtime {

namespace {
std::atomic<pid_t> watched{0};

sigset_t endingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  return signals;
}

bool isSocket(unsigned long fd) {
  struct stat status {};
  return fd <= 0x7FFFFFFF && fstat(static_cast<int>(fd), &status) == 0 && S_ISSOCK(status.st_mode);
}

// The next number of the text (decimal, or hexadecimal after "0x") from `at` on; false at its end.
bool nextNumber(const char*& at, unsigned long& value) {
  while (*at == ' ') ++at;
  const bool hex = at[0] == '0' && at[1] == 'x';
  if (hex) at += 2;
  if (!(*at >= '0' && *at <= '9') && !(hex && ((*at >= 'a' && *at <= 'f')))) return false;
  for (value = 0;; ++at) {
    const char c = *at;
    const int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return true;
    value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
  }
}

// Whether a socket is among the first descriptors a poll waits on. The array is copied through
// the kernel: the thread may have returned meanwhile, and its array be gone.
bool socketPolled(unsigned long fds, unsigned long count) {
  pollfd polled[16];
  const size_t looked = count < 16 ? count : 16;
  iovec into{polled, looked * sizeof(pollfd)}, from{reinterpret_cast<void*>(fds), looked * sizeof(pollfd)};
  if (process_vm_readv(getpid(), &into, 1, &from, 1, 0) != static_cast<ssize_t>(into.iov_len)) return true;
  for (size_t i = 0; i < looked; ++i)
    if (polled[i].fd >= 0 && isSocket(static_cast<unsigned long>(polled[i].fd))) return true;
  return false;
}

// What the thread's system call is ("running", "-1 …" outside one, else its number and arguments).
bool readCall(pid_t thread, char (&text)[256]) {
  char path[48] = "/proc/self/task/";
  size_t length = 16;
  char digits[12];
  size_t count = 0;
  for (unsigned long id = static_cast<unsigned long>(thread); id || !count; id /= 10) digits[count++] = char('0' + id % 10);
  while (count) path[length++] = digits[--count];
  for (const char* tail = "/syscall"; *tail;) path[length++] = *tail++;
  path[length] = '\0';
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  const ssize_t got = read(file, text, sizeof text - 1);
  close(file);
  if (got <= 0) return false;
  text[got] = '\0';
  return true;
}
} // namespace

WatchedThread::WatchedThread() {
  if (pipe2(wake_, O_CLOEXEC) != 0) return;  // then the thread takes its signals as before
  watched.store(static_cast<pid_t>(syscall(SYS_gettid)));
  taker_ = std::thread([this] {
    const sigset_t signals = endingSignals();
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    char byte = 0;
    while (read(wake_[0], &byte, 1) < 0 && errno == EINTR) {
    }
  });
  const sigset_t signals = endingSignals();
  pthread_sigmask(SIG_BLOCK, &signals, &before_);
}

WatchedThread::~WatchedThread() {
  if (wake_[1] < 0) return;
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);  // one that came meanwhile is taken here now
  watched.store(0);
  const char byte = 0;
  while (write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
  }
  taker_.join();
  close(wake_[0]);
  close(wake_[1]);
}

bool WatchedThread::waitsOnASocket() {
  const pid_t thread = watched.load();
  char text[256];
  if (!thread || !readCall(thread, text)) return true;
  const char* at = text;
  unsigned long call = 0, arguments[2] = {0, 0};
  // "running", or "-1" in no call: the thread is at work of its own.
  if (!nextNumber(at, call) || !nextNumber(at, arguments[0]) || !nextNumber(at, arguments[1])) return false;
  switch (call) {
#ifdef SYS_poll
  case SYS_poll:
#endif
  case SYS_ppoll: return socketPolled(arguments[0], arguments[1]);
  case SYS_connect:
  case SYS_read:
  case SYS_readv:
  case SYS_recvfrom:
  case SYS_recvmsg:
  case SYS_write:
  case SYS_writev:
  case SYS_sendto:
  case SYS_sendmsg: return isSocket(arguments[0]);
  default: return false;
  }
}

} // namespace runtime
