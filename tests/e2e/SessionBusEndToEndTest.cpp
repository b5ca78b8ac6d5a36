// The real program and the desktop's session bus: a start where none is known (over SSH, from a
// bare X session) starts none, so no dbus-daemon outlives the game; one that exists is used.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/OnNestedWeston.h"
#include "e2e/PrivateXServer.h"
#include "e2e/X11Window.h"
#include "platform/support/TemporaryStorage.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::GameProcess;

// Whether the game plays: its scene shows. A window the server has mapped may still be the
// start's, which a SIGTERM ends with a status of its own.
bool playing(GameProcess& game) {
  const std::optional<e2e::Picture> shown = game.waitForPicture(e2e::sceneFillsTheOutput, 30s);
  return shown && e2e::sceneFillsTheOutput(*shown);
}

// The game on the test display with a runtime folder of its own and no bus address: no bus is
// known unless the case puts one in that folder.
std::vector<std::string> noBusAddress(const fs::path& runtime) {
  return {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR=" + runtime.string(), "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
          "SDL_VIDEODRIVER"};
}

fs::path privateFolder(const fs::path& folder) {
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all);
  return folder;
}

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The processes whose environment holds this entry: what a run started and left running.
std::vector<int> processesWith(const std::string& entry) {
  std::vector<int> found;
  std::error_code error;
  for (const auto& process : fs::directory_iterator("/proc", error)) {
    const std::string name = process.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::istringstream environment(contentsOf(process.path() / "environ"));
    for (std::string variable; std::getline(environment, variable, '\0');)
      if (variable == entry) found.push_back(std::stoi(name));
  }
  return found;
}

// Waits until no process started for this storage folder runs; those that still run after 20 s,
// which are then killed (they are the run's own).
std::vector<int> leftRunning(const fs::path& storage) {
  const std::string entry = "OZMIRA_STORAGE_DIR=" + storage.string();
  const auto end = Clock::now() + 20s;
  std::vector<int> left = processesWith(entry);
  while (!left.empty() && Clock::now() < end) {
    std::this_thread::sleep_for(20ms);
    left = processesWith(entry);
  }
  for (const int process : left) ::kill(process, SIGKILL);
  return left;
}

// Started with no bus known, the game leaves libdbus (the game's own or a library's in it) no
// autolaunch: it would run /usr/bin/dbus-launch, else the first dbus-launch on the PATH. Where
// dbus-x11 is installed the real one leaves its dbus-daemon running after the game (on an X server
// of the test's own, where no earlier program left a bus for it to reuse); elsewhere the stand-in
// first on the PATH tells it ran.
TEST(SessionBusEndToEndTest, AStartWithNoSessionBusKnownStartsNone) {
  e2e::PrivateXServer server;
  if (!server.running()) GTEST_SKIP() << "no X server of our own: " << server.failure();
  test_support::TemporaryStorage storage;
  const fs::path runtime = privateFolder(storage.folder() / "runtime"), programs = storage.folder() / "bin";
  fs::create_directories(programs);
  std::ofstream(programs / "dbus-launch") << "#!/bin/sh\n: > '" << (storage.folder() / "launched").string()
                                          << "'\nexit 1\n";
  fs::permissions(programs / "dbus-launch", fs::perms::owner_all);
  std::vector<std::string> environment = noBusAddress(runtime);
  const char* path = std::getenv("PATH");
  environment.push_back("PATH=" + programs.string() + ":" + (path ? path : "/usr/bin:/bin"));
  environment.push_back("DISPLAY=" + server.name());
  {
    GameProcess game(OZMIRA_GAME, storage.folder(), {}, environment);
    ASSERT_TRUE(game.waitForWindow(60s)) << game.errors();
    ASSERT_TRUE(playing(game)) << game.errors();
    EXPECT_EQ(game.quit(), 0) << game.errors();
  }
  EXPECT_EQ(leftRunning(storage.folder()), std::vector<int>{}) << "processes the run left";
  EXPECT_FALSE(fs::exists(storage.folder() / "launched")) << "the game ran dbus-launch";
}

// What a command writes on its standard output.
std::string outputOf(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[512];
    for (size_t read; (read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, read);
    ::pclose(pipe);
  }
  return output;
}

// The processes connected to the bus at this address, as the bus itself tells.
std::vector<int> busClients(const std::string& address) {
  const std::string ask = "dbus-send --bus=" + address + " --print-reply=literal --dest=org.freedesktop.DBus "
                          "/org/freedesktop/DBus org.freedesktop.DBus.";
  std::istringstream names(outputOf(ask + "ListNames"));
  std::vector<int> clients;
  for (std::string name; names >> name;) {
    if (name[0] != ':') continue;
    std::istringstream pid(outputOf(ask + "GetConnectionUnixProcessID string:" + name));
    std::string type;
    int process = 0;
    if (pid >> type >> process) clients.push_back(process);
  }
  return clients;
}

// A session bus at $XDG_RUNTIME_DIR/bus, with no address given, is the one the game's libraries
// talk to, as before.
TEST(SessionBusEndToEndTest, ASessionBusInTheRuntimeFolderIsUsed) {
  if (!e2e::X11Window().connected()) GTEST_SKIP() << "no X display";
  if (e2e::runToEnd({"/bin/sh", "-c", "command -v dbus-daemon && command -v dbus-send"}) != 0)
    GTEST_SKIP() << "no dbus-daemon and dbus-send here to hold a session bus";
  test_support::TemporaryStorage storage;
  const fs::path runtime = privateFolder(storage.folder() / "runtime"), socket = runtime / "bus";
  const std::string address = "unix:path=" + socket.string();
  const int bus = e2e::startWithErrorsIn(
      {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address}, {},
      (storage.folder() / "bus.txt").string());
  ASSERT_GT(bus, 0);
  const auto listening = Clock::now() + 20s;
  while (!fs::exists(socket) && Clock::now() < listening) std::this_thread::sleep_for(10ms);
  {
    GameProcess game(OZMIRA_GAME, storage.folder(), {}, noBusAddress(runtime));
    EXPECT_TRUE(game.waitForWindow(60s) && playing(game)) << game.errors();
    const std::vector<int> clients = busClients(address);
    EXPECT_NE(std::find(clients.begin(), clients.end(), game.pid()), clients.end()) << "not among the bus's clients";
    EXPECT_EQ(game.quit(), 0) << game.errors();
  }
  ::kill(bus, SIGTERM);
  ::waitpid(bus, nullptr, 0);
  EXPECT_EQ(leftRunning(storage.folder()), std::vector<int>{});
}

} // namespace
