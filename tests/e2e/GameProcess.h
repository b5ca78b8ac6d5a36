#pragma once
// The real game program started as a child process with its own storage folder, its standard
// error kept in a file, and input sent to its window with xdotool.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/X11Window.h"

namespace e2e {

// The built game program, found from this test program's own place in the build, so that no
// compile command holds the build's folder and a clone elsewhere compiles from the cache.
const char* builtGame();
#define OZMIRA_GAME (e2e::builtGame())
// Runs a command to its end with its standard output dropped and the environment changed as
// below: its exit status, -1 when it could not start or a signal ended it.
int runToEnd(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});
// A copy of the built program with its assets and manifest in `folder` (made if missing), for a
// test to change a file of the game; the copy's path.
std::filesystem::path copyOfTheGame(const std::filesystem::path& folder);
// Starts a command with this process's environment changed as GameProcess changes it ("NAME=value"
// sets, a bare "NAME" removes), its standard error written to errorFile; its id, -1 when it could
// not start.
int startWithErrorsIn(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                      const std::string& errorFile);
// Whether the child `pid` (as startWithErrorsIn gave it) has ended, reaped at the first answer
// that it has: its id is then made negative, so that a later call answers without asking.
bool childEnded(int& pid);

class GameProcess {
public:
  // Starts the program with these arguments; its saved data lives in storage; it plays sounds
  // through SDL's dummy driver.
  GameProcess(const std::filesystem::path& storage, const std::vector<std::string>& arguments = {});
  // The same for the program at `program` (a copy beside other assets), with the environment then
  // changed: "NAME=value" sets a variable, a bare "NAME" removes it. A DISPLAY set there is where
  // its window is looked for and its input sent.
  GameProcess(const std::filesystem::path& program, const std::filesystem::path& storage,
              const std::vector<std::string>& arguments, const std::vector<std::string>& environment);
  ~GameProcess();  // ends it if it still runs
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Waits (polling) for the window titled "Ozmira", only a shown one unless `unmappedToo`; nothing
  // after the timeout or when the program ended.
  std::optional<unsigned long> waitForWindow(std::chrono::milliseconds timeout = std::chrono::seconds(20),
                                             bool unmappedToo = false);
  // Polls grabs of the window until check accepts one; the last grab either way.
  std::optional<Picture> waitForPicture(const std::function<bool(const Picture&)>& check,
                                        std::chrono::milliseconds timeout);
  std::optional<Picture> grab() const { return screen().grab(window_); }
  // Closes this side's connection to the game's display, before a test stops or kills that
  // display's server: Xlib would wait on a stopped one for ever, and end the test on a killed one.
  // Input still reaches the window.
  void leaveTheDisplay() { screen_.reset(); }

  void key(const std::string& name) const;                  // press and release
  void click(int32_t windowX, int32_t windowY) const;       // the left button at a window position
  void moveTo(int32_t windowX, int32_t windowY) const;
  void destroyWindow() const;  // as another program (a task manager) does: XDestroyWindow
  void killItsClient() const;  // off the X display, as xkill does: XKillClient on the window
  // The X input focus to its window, or away from it to the root window; each waits until it is there.
  void focus() const;
  void focusElsewhere() const;
  void resizeTo(int32_t width, int32_t height) const;  // waits until the window has the size

  // Asks it to quit as a player closing it would, and waits; answers its exit status (-1: killed).
  int quit();
  // Waits for it to end by itself; its exit status, or -1 when a signal ended it or it still runs.
  int waitForExit(std::chrono::milliseconds timeout);
  bool running();
  int pid() const { return pid_ > 0 ? pid_ : -pid_; }
  std::string errors() const;  // what it wrote to standard error

  // Where pictures go for a person to look at.
  static std::filesystem::path pictureFolder();

private:
  void xdotool(const std::vector<std::string>& arguments) const;

  // Opened when first asked for: a game's own display may be one that never answers (a stopped
  // server), which only the game is to wait on.
  const X11Window& screen() const;
  mutable std::optional<X11Window> screen_;
  std::vector<std::string> displayChange_;  // "DISPLAY=…" for a game on a display of its own
  int pid_ = -1;
  int status_ = 0;
  unsigned long window_ = 0;
  std::filesystem::path errorFile_;
};

} // namespace e2e
