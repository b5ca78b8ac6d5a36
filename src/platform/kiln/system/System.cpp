/*
 * Keeps the process-wide settings in one static record and answers questions about folders,
 * arguments and the entry point from it. The storage folder is worked out anew on each call from
 * the override, the environment and the system, in that order, so a setter takes effect at the
 * next call. The starting folder has to be noted before the process changes folder, because a
 * relative folder from the environment is resolved against it. The fatal reporter reads the same
 * record only when an error is reported.
 */
#include "kiln/system/System.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "backend/sdl/SdlSystem.h"
#include "kiln/system/errorbox/ErrorWindow.h"
#include "kiln/system/files/ShownPath.h"
#include "kiln/system/errorbox/ErrorBoxCanShow.h"
#include "runtime/TopLevel.h"

namespace kiln::system {

namespace {
struct State {
  std::string entryName;
  System::EntryPoint entry;
  std::vector<std::string> arguments;
  bool videoStartFailed = false;
  std::optional<std::string> storageOverride;
  std::optional<std::string> startingDirectory;
};

// Made at the first call, so a registration that runs while other static objects are still being
// built finds it ready.
State& state() {
  static State process;
  return process;
}
} // namespace

// One entry point is kept: a second registration replaces the first. Until one is made, the stored
// function is empty, and calling it throws std::bad_function_call.
void System::_registerEntryPoint(const std::string& name, EntryPoint entry) {
  state().entryName = name;
  state().entry = std::move(entry);
}

const std::string& System::entryPointName() { return state().entryName; }

const System::EntryPoint& System::entryPoint() { return state().entry; }

void System::setArguments(int argc, char** argv) {
  std::vector<std::string> out;
  for (int i = 1; i < argc; ++i)
    if (argv[i]) out.emplace_back(argv[i]);
  setArguments(std::move(out));
}

void System::setArguments(std::vector<std::string> arguments) { state().arguments = std::move(arguments); }

const std::vector<std::string>& System::arguments() { return state().arguments; }

const std::string& System::applicationDirectory() {
  static const std::string directory = backend::sdl::basePath();
  return directory;
}

namespace {
// Tidied where it is made, so that every line naming a saved file shows it as a player would type it.
std::string asFolder(std::string directory) {
#ifdef _WIN32
  const char separator = '\\';
#else
  const char separator = '/';
#endif
  // The separator is added only when it is absent, so callers can append a file name directly:
  // "/data/game" and "/data/game/" both go on as "/data/game/".
  if (directory.empty() || directory.back() != separator) directory += separator;
  return files::shownPath(std::move(directory));
}
} // namespace

std::optional<std::string> System::storageDirectory(const std::string& company, const std::string& file,
                                                    std::string* why) {
  // The override is not resolved against the starting folder; a relative one stays relative.
  if (state().storageOverride) return asFolder(*state().storageOverride);
  const char* fromEnvironment = std::getenv("OZMIRA_STORAGE_DIR");
  // A variable that is set but empty counts as not set, and the system's choice is used.
  if (fromEnvironment && *fromEnvironment) {
    std::optional<std::string> directory = resolveFromStart(fromEnvironment, state().startingDirectory);
    if (!directory && why)
      *why = "OZMIRA_STORAGE_DIR \"" + std::string(fromEnvironment) +
             "\" is relative and the folder the game was started from is not known";
    if (!directory) return std::nullopt;
    return asFolder(*directory);
  }
  std::optional<std::string> directory = backend::sdl::prefPath(company, file, why);
  if (!directory) return std::nullopt;
  return asFolder(*directory);
}

std::optional<std::string> System::resolveFromStart(const std::string& directory,
                                                    const std::optional<std::string>& start) {
  const std::filesystem::path path(directory);
  // With the start "/home/play", "saves" becomes "/home/play/saves" and "/srv/saves" stays as it
  // is. An empty start means that the folder was asked for and not found, so a relative path gives
  // nothing instead of landing in whatever folder is current.
  if (path.is_absolute() || !start) return directory;
  if (start->empty()) return std::nullopt;
  return (std::filesystem::path(*start) / path).string();
}

void System::noteStartingDirectory() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  state().startingDirectory = error ? std::string() : current.string();
}

void System::setStartingDirectory(std::optional<std::string> directory) {
  state().startingDirectory = std::move(directory);
}

const std::optional<std::string>& System::startingDirectory() { return state().startingDirectory; }

void System::setStorageDirectory(std::optional<std::string> directory) {
  state().storageOverride = std::move(directory);
}

void System::setVideoStartFailed(bool failed) { state().videoStartFailed = failed; }

void System::installFatalReporter() {
  // The flag is read when the error comes, not at installation, so a video start that fails later
  // still counts.
  runtime::setFatalReporter([](const std::string& title, const std::string& message) {
    // Standard error already has the text; the box is for a desktop user, where one can answer it.
    // Elsewhere, or where it cannot show after all, the process ends at once.
    if (errorbox::errorBoxCanShow(state().videoStartFailed)) errorbox::showErrorWindow(title, message);
  });
}

void System::exit(int32_t code) {
  std::cout.flush();
  std::cerr.flush();
  // After the C++ streams, so that text they passed on to C's stdout is written too; a null
  // argument flushes every open output stream.
  std::fflush(nullptr);
  // Runs the atexit handlers and the destructors of static objects, but not those of locals in the
  // functions still on the stack.
  std::exit(code);
}

} // namespace kiln::system
