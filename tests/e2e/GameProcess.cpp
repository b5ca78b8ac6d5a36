/*
 * Starts programs as child processes with a changed environment, then drives and watches the game
 * through its X window, its process id and the file its standard error goes to. A GameProcess
 * spawns in its constructor. waitForWindow must succeed before keys, clicks or resizes are sent,
 * because it stores the window id they use. The sign of pid_ carries the state: positive until the
 * child has been reaped, negative afterwards. running() does that reaping and fills the status
 * that quit and waitForExit turn into an exit code.
 */
#include "e2e/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "render/BoxText.h"

extern char** environ;

namespace e2e {

namespace {
using Clock = std::chrono::steady_clock;

std::string variableOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// This process's environment with the changes made: "NAME=value" sets, a bare "NAME" removes;
// a later change of a variable wins.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
  // The empty string can mean removal because a set entry holds at least its "=": "PATH=" stays an
  // entry and sets an empty value, while a bare "PATH" is dropped.
  std::map<std::string, std::string> changed;  // variable -> entry, "" for removed
  for (const auto& change : changes) changed[variableOf(change)] = change.find('=') == std::string::npos ? "" : change;
  std::vector<std::string> environment;
  // Inherited entries with a change are left out here, so the new environment never holds both the
  // old and the new value.
  for (char** e = environ; *e; ++e)
    if (!changed.count(variableOf(*e))) environment.emplace_back(*e);
  for (const auto& [variable, entry] : changed)
    if (!entry.empty()) environment.push_back(entry);
  return environment;
}

int spawn(const std::vector<std::string>& command, const std::vector<std::string>& environmentChanges,
          const std::string& errorFile) {
  // argv and envp only borrow the characters of command and environment, so both vectors must stay
  // unchanged until the spawn call has returned. The command needs at least the program's name.
  std::vector<char*> argv;
  for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment = environmentWith(environmentChanges);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With an error file, descriptor 2 goes there, emptied at each start, and standard output is
  // inherited; without one, standard output is discarded and standard error is inherited.
  if (!errorFile.empty())
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // The p variant looks a name without a slash up in PATH, which lets callers pass plain
  // "xdotool".
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}
} // namespace

// The program, its text module, assets and manifest keep the layout of the build folder. copy_file
// throws when the target exists, so the folder must not already hold a copy.
std::filesystem::path copyOfTheGame(const std::filesystem::path& folder) {
  const std::filesystem::path built = std::filesystem::path(OZMIRA_GAME).parent_path();
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(OZMIRA_GAME, folder / "ozmira");
  std::filesystem::copy_file(built / render::kBoxTextModule, folder / render::kBoxTextModule);
  std::filesystem::copy(built / "assets", folder / "assets", std::filesystem::copy_options::recursive);
  std::filesystem::copy(built / "manifest", folder / "manifest", std::filesystem::copy_options::recursive);
  return folder / "ozmira";
}

const char* builtGame() {
  // Resolved from the test binary's own location, so the working directory does not matter;
  // static, so the returned pointer stays valid.
  static const std::string path =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / OZMIRA_GAME_FROM_TESTS).lexically_normal().string();
  return path.c_str();
}

// A pid of zero or less, from a failed spawn or an earlier call, counts as ended. The pid is
// negated once reaped, so a later call does not wait for an id the system may have reused.
bool childEnded(int& pid) {
  if (pid <= 0) return true;
  if (::waitpid(pid, nullptr, WNOHANG) != pid) return false;
  pid = -pid;
  return true;
}

// Blocks without a time limit. -1 stands for a failed start as well as an end by a signal.
int runToEnd(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
  const int pid = spawn(command, environment, "");
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int startWithErrorsIn(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                      const std::string& errorFile) {
  return spawn(command, environment, errorFile);
}

GameProcess::GameProcess(const std::filesystem::path& storage, const std::vector<std::string>& arguments)
    : GameProcess(OZMIRA_GAME, storage, arguments, {}) {}

GameProcess::GameProcess(const std::filesystem::path& program, const std::filesystem::path& storage,
                         const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  errorFile_ = storage / "stderr.txt";
  std::vector<std::string> command{program.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // The caller's changes come after these defaults and so win: a bare "SDL_AUDIODRIVER" takes the
  // dummy driver away again.
  std::vector<std::string> changes{"OZMIRA_STORAGE_DIR=" + storage.string(), "SDL_AUDIODRIVER=dummy"};
  changes.insert(changes.end(), environment.begin(), environment.end());
  // Kept so that window lookups and the input tools use the same display as the game.
  for (const std::string& change : environment)
    if (change.starts_with("DISPLAY=")) displayChange_ = {change};
  pid_ = spawn(command, changes, errorFile_.string());
}

GameProcess::~GameProcess() {
  // running() reaps a game that has already ended, so the kill goes to a child that is still ours.
  if (pid_ > 0 && running()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
  }
}

bool GameProcess::running() {
  if (pid_ <= 0) return false;
  const pid_t done = ::waitpid(pid_, &status_, WNOHANG);
  if (done == pid_) {
    pid_ = -pid_;  // ended; keep the id negative so it is not waited for again
    return false;
  }
  return true;
}

std::optional<unsigned long> GameProcess::waitForWindow(std::chrono::milliseconds timeout, bool unmappedToo) {
  const auto end = Clock::now() + timeout;
  // Gives up as soon as the game ends instead of sitting out the timeout.
  while (Clock::now() < end && running()) {
    if (auto found = screen().find("Ozmira", pid_, unmappedToo)) {
      window_ = *found;
      return found;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

std::optional<Picture> GameProcess::waitForPicture(const std::function<bool(const Picture&)>& check,
                                                   std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  std::optional<Picture> last;
  // Grabs at least once, even with a zero timeout. On timeout the last picture is returned
  // although it failed the check, so callers must check it again.
  do {
    last = grab();
    if (last && check(*last)) return last;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  } while (Clock::now() < end);
  return last;
}

const X11Window& GameProcess::screen() const {
  if (!screen_) {
    if (displayChange_.empty()) screen_.emplace();
    else screen_.emplace(displayChange_.front().substr(std::string("DISPLAY=").size()));
  }
  return *screen_;
}

void GameProcess::xdotool(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command{"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // Waits for the tool to finish, which keeps successive inputs in call order.
  runToEnd(command, displayChange_);
}

void GameProcess::key(const std::string& name) const {
  xdotool({"key", "--window", std::to_string(window_), name});
}

void GameProcess::moveTo(int32_t windowX, int32_t windowY) const {
  xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(windowX), std::to_string(windowY)});
}

void GameProcess::focus() const { xdotool({"windowfocus", "--sync", std::to_string(window_)}); }

void GameProcess::focusElsewhere() const { xdotool({"windowfocus", "--sync", std::to_string(screen().root())}); }

void GameProcess::resizeTo(int32_t width, int32_t height) const {
  xdotool({"windowsize", "--sync", std::to_string(window_), std::to_string(width), std::to_string(height)});
}

void GameProcess::click(int32_t windowX, int32_t windowY) const {
  // The click command takes no position and presses where the pointer is, so the move must come
  // first.
  moveTo(windowX, windowY);
  xdotool({"click", "--window", std::to_string(window_), "1"});
}

void GameProcess::destroyWindow() const { xdotool({"windowclose", std::to_string(window_)}); }

// Makes the X server drop the game's connection, where destroyWindow leaves the client connected.
void GameProcess::killItsClient() const { runToEnd({"xkill", "-id", std::to_string(window_)}, displayChange_); }

// Safe to call after the game has ended by itself: it then just reports the stored status. -1
// means a signal ended it or it outlasted ten seconds.
int GameProcess::quit() {
  if (running()) {
    ::kill(pid_, SIGTERM);  // the window system's quit, as closing the window is
    waitForExit(std::chrono::seconds(10));
    if (running()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
      pid_ = -pid_;
      return -1;
    }
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

int GameProcess::waitForExit(std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (running() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (running()) return -1;
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

// Reads the file afresh each time, so it works during the run, with what has been written so far,
// and after the end.
std::string GameProcess::errors() const {
  std::ifstream file(errorFile_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::filesystem::path GameProcess::pictureFolder() {
  const char* binary = std::getenv("OZMIRA_BINARY_DIR");
  std::filesystem::path folder = std::filesystem::path(binary ? binary : ".") / "e2e-pictures";
  std::filesystem::create_directories(folder);
  return folder;
}

} // namespace e2e
