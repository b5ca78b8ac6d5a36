/*
 * Spawns an Xvfb child and learns its display number through a pipe. The constructor blocks until
 * the number arrives, so a non-empty name_ means clients can connect; otherwise failure_ says why.
 * A pid_ above zero marks a child still to be signalled and reaped.
 */
#include "e2e/PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace e2e {

namespace {
// What Xvfb writes to the descriptor given to -displayfd once it takes clients: its display
// number and a newline.
std::string readDisplayNumber(int fd) {
  std::string number;
  pollfd ready{fd, POLLIN, 0};
  char c = 0;
  while (poll(&ready, 1, 20000) == 1 && read(fd, &c, 1) == 1 && c != '\n') number += c;
  // Without the newline the number may be cut short (a "1" of "12"), so a 20 s silence or a closed
  // pipe gives an empty string.
  return c == '\n' ? number : std::string();
}
} // namespace

PrivateXServer::PrivateXServer(const std::vector<std::string>& added, LastClientLeaving lastClient) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    failure_ = std::string("no pipe: ") + std::strerror(errno);
    return;
  }
  const std::string fd = std::to_string(pipeEnds[1]);
  std::vector<std::string> command{"Xvfb", "-displayfd", fd, "-fp", "built-ins", "-screen", "0", "1280x720x24",
                                   "-nolisten", "tcp"};
  if (lastClient == LastClientLeaving::Keeps) command.push_back("-noreset");
  command.insert(command.end(), added.begin(), added.end());
  // Points into command's strings, so command must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (auto& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its start-up chatter
  const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this copy open, a server that died early would never give end of file, and the read would
  // wait out its timeout.
  close(pipeEnds[1]);
  if (spawned != 0) {
    // A failed spawn leaves pid_ unspecified.
    pid_ = -1;
    failure_ = std::string("Xvfb cannot be started: ") + std::strerror(spawned);
  } else if (const std::string number = readDisplayNumber(pipeEnds[0]); !number.empty()) {
    name_ = ":" + number;
  } else {
    failure_ = "Xvfb started but named no display";
  }
  close(pipeEnds[0]);
}

void PrivateXServer::stop() {
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void PrivateXServer::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  // Once reaped, the number may go to another process, which the destructor must not signal.
  pid_ = -1;
}

PrivateXServer::~PrivateXServer() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGCONT);  // a stopped server would not end on SIGTERM
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

} // namespace e2e
