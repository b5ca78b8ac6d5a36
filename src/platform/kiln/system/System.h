#pragma once
// Process services: the registered entry point, the program arguments, the
// executable's folder, the fatal error box and ending the process.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Dyn.h"

namespace kiln::system {

class System {
public:
  using EntryPoint = std::function<void(const runtime::Dyn& configuration)>;
  static const std::string& entryPointName();
  static const EntryPoint& entryPoint();

  // The program's arguments after its name, as main received them (UTF-8).
  static void setArguments(int argc, char** argv);
  static void setArguments(std::vector<std::string> arguments);
  static const std::vector<std::string>& arguments();

  // The executable's folder, ending in a separator.
  static const std::string& applicationDirectory();

  // The per-user folder that keeps the application's local data, ending in a
  // separator and without "." folders after others (shownPath); nothing when the system
  // offers none, and then why in `why`.
  // OZMIRA_STORAGE_DIR or setStorageDirectory (tests, trial runs) replace the system's
  // choice; a relative OZMIRA_STORAGE_DIR is taken from the starting folder below.
  static std::optional<std::string> storageDirectory(const std::string& company, const std::string& file,
                                                     std::string* why = nullptr);
  static void setStorageDirectory(std::optional<std::string> directory);  // nothing: the system's choice again

  // The folder the program was started from, which main notes before it changes folder
  // (noteStartingDirectory); "" when the system could not tell it, nothing when never noted.
  static void noteStartingDirectory();
  static void setStartingDirectory(std::optional<std::string> directory);
  static const std::optional<std::string>& startingDirectory();
  // `directory` when it is absolute, else taken from `start` ("" for unknown: nothing); as it is
  // (so from the current folder) when no start was noted.
  static std::optional<std::string> resolveFromStart(const std::string& directory,
                                                     const std::optional<std::string>& start);

  // From now on fatal errors also show in a box titled "Error" (main installs it; tests do
  // not, since a box waits for a click) where one can answer it: not without a display, under
  // the dummy or offscreen video driver, or on an X display without a window manager. There
  // standard error alone shows them. SIGTERM and SIGINT end the process while the box shows.
  static void installFatalReporter();
  // Whether the last start of the video found no display (the window's opening says so): a box
  // then tries none again.
  static void setVideoStartFailed(bool failed);

  // Flushes the standard streams and ends the process with the code.
  [[noreturn]] static void exit(int32_t code);

  // State below is read by tests and friends; not part of the interface.
  // Stores the name and the function; nothing is called.
  static void _registerEntryPoint(const std::string& name, EntryPoint entry);
};

} // namespace kiln::system
