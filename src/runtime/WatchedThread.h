#pragma once
// While one lives, SIGTERM and SIGINT are taken by a thread of its own and never by the thread
// that made it, the watched one, so that their handler can look at what that thread was doing
// when they came. One lives at a time; it ends on the thread that made it.
#include <signal.h>

#include <thread>

namespace runtime {

class WatchedThread {
public:
  WatchedThread();
  ~WatchedThread();
  WatchedThread(const WatchedThread&) = delete;
  WatchedThread& operator=(const WatchedThread&) = delete;

  // Whether the watched thread is held in a wait on a socket (poll or ppoll over one; a connect, a
  // read, a write, a send or a receive on one): a display's connection that does not answer, not
  // work of its own. Safe in a signal handler. True where no thread is watched or what it does
  // cannot be read.
  static bool waitsOnASocket();

private:
  sigset_t before_{};
  int wake_[2] = {-1, -1};
  std::thread taker_;
};

} // namespace runtime
