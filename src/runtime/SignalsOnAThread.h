#pragma once
// While one lives, SIGTERM and SIGINT are heard on a thread of its own, which calls `heard` with
// the signal's number: a handler may do next to nothing, but that thread may wait and act for as
// long as it needs while the main thread is held elsewhere (by a display that does not answer).
// A signal the launcher had ignored stays ignored; an EndingOnSignals made meanwhile takes over
// until it ends. One lives at a time.
#include <signal.h>

#include <functional>
#include <thread>

namespace runtime {

class SignalsOnAThread {
public:
  explicit SignalsOnAThread(std::function<void(int signal)> heard);
  // The handlers in place before are back; waits for a `heard` under way to return.
  ~SignalsOnAThread();
  SignalsOnAThread(const SignalsOnAThread&) = delete;
  SignalsOnAThread& operator=(const SignalsOnAThread&) = delete;

private:
  void listen();

  std::function<void(int)> heard_;
  int pipe_[2] = {-1, -1};  // the handler writes each signal's number, the destructor a 0
  struct sigaction before_[2]{};
  bool installed_[2] = {false, false};
  std::thread listener_;
};

} // namespace runtime
