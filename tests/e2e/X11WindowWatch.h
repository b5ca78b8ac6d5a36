#pragma once
// Another program's window watched from a connection of its own: the key presses the X server
// delivers to it (a client may select them on any window), and whether the program has read its
// events so far (it answers a _NET_WM_PING only once it reads the events sent before it).
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace e2e {

class X11WindowWatch {
public:
  X11WindowWatch(const std::string& display, unsigned long window);

  bool connected() const { return display_ != nullptr; }
  // Waits until the server has delivered `count` presses of the key (a keysym's name, "Return")
  // to the window, counted from the watch's making.
  bool waitForPresses(const std::string& key, int count, std::chrono::milliseconds timeout);
  // Pings the window and waits for its answer.
  bool answersPing(std::chrono::milliseconds timeout);
  // Waits until no client holds the keyboard grabbed (a window manager does while it moves a
  // window, and would take a key pressed meanwhile for the end of the move).
  bool waitForTheKeyboard(std::chrono::milliseconds timeout);

private:
  // Takes what comes for up to `timeout`, until `done` holds.
  bool readUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

  std::shared_ptr<void> display_;  // a Display
  unsigned long window_;
  unsigned long pressedKey_ = 0;  // the keycode counted, 0: none yet
  int presses_ = 0;
  long pingSent_ = 0, pingAnswered_ = -1;
};

} // namespace e2e
