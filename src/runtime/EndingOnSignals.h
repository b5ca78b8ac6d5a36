#pragma once
// While one lives, SIGTERM and SIGINT end the process at once. SDL's own handlers only queue a quit
// event, and nobody reads the queue while the start waits on a display or a box waits for a click.
// The one made last takes over until it ends, whichever thread made it. A signal the launcher had
// ignored stays ignored, as SDL leaves it during play.
#include <string>

namespace runtime {

// How the process ends on one signal: the line written to standard error first ("" for none) and
// the exit status. Where `holds` is set, the ending holds only while it answers true (it runs in
// the signal's handler); a signal that comes while it answers false is counted (passedOver) and
// changes nothing else.
struct SignalEnding {
  std::string line;
  int status;
  bool (*holds)() = nullptr;
};

class EndingOnSignals {
public:
  EndingOnSignals(SignalEnding onTerminate, SignalEnding onInterrupt);
  ~EndingOnSignals();
  EndingOnSignals(const EndingOnSignals&) = delete;
  EndingOnSignals& operator=(const EndingOnSignals&) = delete;

  // What a shell reports for a process the signal ended.
  static int statusOfSignal(int signal);
  // How many signals an ending that did not hold let pass, in the process so far.
  static int passedOver();

  struct Published;  // what the handler reads: made whole before it is published, never changed

private:
  Published* published_;
};

} // namespace runtime
