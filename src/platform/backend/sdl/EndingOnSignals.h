#pragma once
// While one lives, SIGTERM and SIGINT end the process at once. SDL's own handlers only queue a quit
// event, and nobody reads the queue while the start waits on a display or a box waits for a click.
// One made inside another takes over until it ends.
#include <memory>
#include <string>

namespace backend::sdl {

// How the process ends on one signal: the line written to standard error first ("" for none) and
// the exit status.
struct SignalEnding {
  std::string line;
  int status;
};

class EndingOnSignals {
public:
  EndingOnSignals(SignalEnding onTerminate, SignalEnding onInterrupt);
  ~EndingOnSignals();
  EndingOnSignals(const EndingOnSignals&) = delete;
  EndingOnSignals& operator=(const EndingOnSignals&) = delete;

  // What a shell reports for a process the signal ended: 128 + its number.
  static int statusOfSignal(int signal);

private:
  SignalEnding onTerminate_;
  SignalEnding onInterrupt_;
  struct Saved;  // what was in place before
  std::unique_ptr<Saved> saved_;
};

} // namespace backend::sdl
