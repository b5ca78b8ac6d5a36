/*
 * Watches one window from a connection of its own: counts presses of a key that reach it, and
 * checks that its program answers a ping. Both waits run through readUntil(), which reads events
 * into the shared counters until a condition holds or time runs out. Waiting for the keyboard to
 * be free works apart from that, by trying to grab it.
 */
#include "e2e/X11WindowWatch.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <functional>
#include <thread>

namespace e2e {

namespace {
Display* asDisplay(const std::shared_ptr<void>& d) { return static_cast<Display*>(d.get()); }
} // namespace

X11WindowWatch::X11WindowWatch(const std::string& display, unsigned long window) : window_(window) {
  Display* opened = XOpenDisplay(display.c_str());
  if (!opened) return;
  display_ = std::shared_ptr<void>(opened, [](void* d) { XCloseDisplay(static_cast<Display*>(d)); });
  // Event masks are kept per client, so this does not take the key presses away from the window's
  // own program.
  XSelectInput(opened, window_, KeyPressMask);
  // A ping's answer goes to the root window.
  XSelectInput(opened, DefaultRootWindow(opened), SubstructureNotifyMask);
  XSync(opened, False);
}

// The condition is tested before any waiting, so something already counted returns at once.
bool X11WindowWatch::readUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  Display* display = asDisplay(display_);
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    // Events already in Xlib's queue would not wake poll(), so the queue is emptied before each
    // wait.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == KeyPress && event.xkey.window == window_ && event.xkey.keycode == pressedKey_) ++presses_;
      if (event.type == ClientMessage && event.xclient.window == DefaultRootWindow(display) &&
          static_cast<unsigned long>(event.xclient.data.l[2]) == window_)
        pingAnswered_ = event.xclient.data.l[1];
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (done() || left.count() <= 0) break;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    ::poll(&connection, 1, static_cast<int>(left.count()));
  }
  return done();
}

bool X11WindowWatch::waitForPresses(const std::string& key, int count, std::chrono::milliseconds timeout) {
  if (!display_) return false;
  Display* display = asDisplay(display_);
  const unsigned long code = XKeysymToKeycode(display, XStringToKeysym(key.c_str()));
  // The count carries over between calls for the same key: after waiting for 1 press, a call with
  // 2 waits for just one more. Another key starts from 0.
  if (code != pressedKey_) presses_ = 0;
  pressedKey_ = code;
  return code != 0 && readUntil([this, count] { return presses_ >= count; }, timeout);
}

bool X11WindowWatch::answersPing(std::chrono::milliseconds timeout) {
  if (!display_) return false;
  Display* display = asDisplay(display_);
  XEvent ping{};
  ping.xclient.type = ClientMessage;
  ping.xclient.window = window_;
  ping.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  ping.xclient.format = 32;
  ping.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "_NET_WM_PING", False));
  // Each ping has a new number, so a late answer to ping 1 does not pass for the answer to ping 2.
  ping.xclient.data.l[1] = ++pingSent_;  // the timestamp, handed back
  ping.xclient.data.l[2] = static_cast<long>(window_);
  XSendEvent(display, window_, False, NoEventMask, &ping);
  XFlush(display);
  return readUntil([this] { return pingAnswered_ == pingSent_; }, timeout);
}

bool X11WindowWatch::waitForTheKeyboard(std::chrono::milliseconds timeout) {
  if (!display_) return false;
  Display* display = asDisplay(display_);
  for (const auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
    // The grab fails while another client holds the keyboard. Success shows it is free, and it is
    // given back at once.
    if (XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime) !=
        GrabSuccess)
      continue;
    XUngrabKeyboard(display, CurrentTime);
    // The release has reached the server before the caller goes on to send keys.
    XSync(display, False);
    return true;
  }
  return false;
}

} // namespace e2e
