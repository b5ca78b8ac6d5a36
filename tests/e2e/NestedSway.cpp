/*
 * Runs a headless sway as a child process and reads its window tree through swaymsg. The
 * constructor writes a config into the runtime folder, starts sway and polls until the Wayland
 * socket exists and a tree request succeeds; on failure it leaves running_ false and a reason in
 * failure_. window() asks for a fresh tree at every call and searches its JSON by title, so each
 * answer holds for that moment only.
 */
#include "e2e/NestedSway.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"

namespace e2e {

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Text for setpriv's command line; the chown in the constructor uses the same id as a number, so
// the two must change together.
constexpr const char* kNobody = "65534";

bool installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

// The node titled `title` below `node`, floating ones included.
const nlohmann::json* find(const nlohmann::json& node, const std::string& title, bool& floating) {
  if (!node.is_object()) return nullptr;
  // The type check comes first because a node's name can be null in sway's tree.
  if (node.contains("name") && node["name"].is_string() && node["name"] == title) {
    floating = node.value("type", "") == "floating_con";
    return &node;
  }
  // Depth first, tiled children before floating ones: with two windows of the same title the first
  // one met wins.
  for (const char* children : {"nodes", "floating_nodes"})
    if (node.contains(children))
      for (const nlohmann::json& child : node[children])
        if (const nlohmann::json* found = find(child, title, floating)) return found;
  return nullptr;
}
} // namespace

NestedSway::NestedSway(const fs::path& runtimeFolder, Windows windows) : folder_(runtimeFolder) {
  if (!installed("sway") || !installed("swaymsg")) {
    failure_ = "sway is not installed (scripts/install-deps.sh --tests installs it)";
    return;
  }
  // The stream is a temporary, closed at the end of this statement, so the config is fully written
  // before sway starts.
  std::ofstream(folder_ / "config") << "output HEADLESS-1 resolution " << kWidth << "x" << kHeight << "\n"
                                    << (windows == Windows::Floating ? "for_window [app_id=\".*\"] floating enable\n" : "");
  std::vector<std::string> command{"sway", "-c", (folder_ / "config").string()};
  if (::geteuid() == 0) {
    std::error_code error;  // the test's own folder above, which nobody must pass through
    fs::permissions(folder_.parent_path(), fs::perms::others_exec, fs::perm_options::add, error);
    if (error || ::chown(folder_.c_str(), 65534, 65534) != 0) {
      failure_ = "the runtime folder cannot be handed to nobody, whom sway would run as";
      return;
    }
    // setpriv drops the ids and then execs sway in its own place, so pid_ is sway's and the
    // destructor's SIGTERM reaches it.
    command.insert(command.begin(), {"setpriv", "--reuid", kNobody, "--regid", kNobody, "--clear-groups"});
  }
  pid_ = startWithErrorsIn(command,
                           {"XDG_RUNTIME_DIR=" + folder_.string(), "WAYLAND_DISPLAY", "DISPLAY", "WLR_BACKENDS=headless",
                            "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman", "HOME=" + folder_.string()},
                           (folder_ / "sway.log").string());
  const auto end = Clock::now() + 30s;  // generous for a loaded machine
  while (Clock::now() < end && !ended()) {
    // The socket is checked first, so no swaymsg is spawned before there is a sway to ask.
    if (fs::exists(folder_ / socketName()) && tree()) {
      running_ = true;
      return;
    }
    std::this_thread::sleep_for(50ms);
  }
  std::ifstream log(folder_ / "sway.log");
  failure_ = ended() ? "sway could not start: " + std::string(std::istreambuf_iterator<char>(log), {})
                     : "sway did not answer within 30 s";
}

NestedSway::~NestedSway() {
  if (ended()) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

std::optional<std::string> NestedSway::tree() const {
  std::error_code error;
  fs::path socket;
  // sway puts its user and process ids into this socket's name, so it is looked up by prefix. With
  // the error code given, an unreadable folder just yields no entries.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error))
    if (entry.path().filename().string().rfind("sway-ipc.", 0) == 0) socket = entry.path();
  if (socket.empty()) return std::nullopt;
  FILE* answer = ::popen(("swaymsg -s '" + socket.string() + "' -t get_tree -r 2>/dev/null").c_str(), "r");
  if (!answer) return std::nullopt;
  std::string text;
  char chunk[4096];
  for (size_t read; (read = std::fread(chunk, 1, sizeof chunk, answer)) > 0;) text.append(chunk, read);
  // pclose gives swaymsg's exit status: a failed request counts as no tree, even if some text
  // came.
  if (::pclose(answer) != 0 || text.empty()) return std::nullopt;
  return text;
}

std::optional<SwayWindow> NestedSway::window(const std::string& title) const {
  const std::optional<std::string> text = tree();
  if (!text) return std::nullopt;
  // Without exceptions, malformed text becomes a discarded value, which ends as "no window" below.
  const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  bool floating = false;
  const nlohmann::json* node = root.is_discarded() ? nullptr : find(root, title, floating);
  if (!node) return std::nullopt;
  const nlohmann::json rect = node->value("rect", nlohmann::json::object());
  return SwayWindow{floating, node->value("border", ""), rect.value("width", 0), rect.value("height", 0)};
}

bool NestedSway::ended() { return childEnded(pid_); }

} // namespace e2e
