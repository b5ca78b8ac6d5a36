#pragma once
// SDL's event queue, translated into plain values. Kinds the platform does
// not handle yet come out as Other and are dropped by the loop.
#include <cstdint>

namespace backend::sdl {

struct Event {
  enum class Kind { Quit, FocusGained, FocusLost, SizeChanged, Close, Leave, Other };
  Kind kind = Kind::Other;
  uint32_t windowId = 0;
  int32_t width = 0;   // SizeChanged: the new client size in window pixels
  int32_t height = 0;
};

// Reads what the window system has sent into the queue.
void pumpEvents();
// The next queued event, without pumping again; false when the queue is empty.
bool pollEvent(Event& event);
// Sleeps until an event is queued or the time is up; leaves the event queued.
void waitEvent(int32_t timeoutMs);

} // namespace backend::sdl
