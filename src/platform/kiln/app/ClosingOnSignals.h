#pragma once
// While the game plays, SIGTERM and SIGINT close it as closing its window does (a Quit event).
// A display that does not answer meanwhile (a stopped X server or compositor) would hold the close
// for ever, inside a frame or while the window is torn down: `patienceMs` after the first signal
// the display is given up on, so that whatever waits on it wakes, the settings are saved and the
// game ends.
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "runtime/SignalsOnAThread.h"

namespace kiln::app {

class ClosingOnSignals {
public:
  static constexpr int64_t patienceMs = 800;

  ClosingOnSignals();
  ~ClosingOnSignals();  // the handlers before are back; a patience under way ends unspent
  ClosingOnSignals(const ClosingOnSignals&) = delete;
  ClosingOnSignals& operator=(const ClosingOnSignals&) = delete;

  // The game is about to tear SDL down: a signal from now on asks nothing of SDL's queue, which
  // is going, but still has the display given up on if the teardown hangs.
  void quitting();

private:
  void heard();

  std::mutex mutex_;
  std::condition_variable ended_;
  bool ending_ = false;  // the game has ended: nothing is waited for any more
  bool asked_ = false;   // a signal has asked it to close
  bool quitting_ = false;  // SDL is being torn down: its event queue is not to be touched
  runtime::SignalsOnAThread signals_;  // last: it ends first, its thread in heard() woken by then
};

} // namespace kiln::app
