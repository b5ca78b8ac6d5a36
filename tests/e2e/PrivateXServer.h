#pragma once
// An Xvfb of the test's own that knows only the server's built-in fonts, for what a desktop
// without X core fonts shows; it ends with the object.
#include <string>
#include <vector>

namespace e2e {

class PrivateXServer {
public:
  // What it does as its last client leaves: keep going (-noreset), or reset as an X server does
  // by itself, refusing new clients for a moment.
  enum class LastClientLeaving { Keeps, Resets };

  // Starts it, with the arguments added (such as "-auth" and a file), and waits until it takes clients.
  explicit PrivateXServer(const std::vector<std::string>& added = {},
                          LastClientLeaving lastClient = LastClientLeaving::Keeps);
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool running() const { return !name_.empty(); }
  const std::string& name() const { return name_; }  // ":N"; empty when it did not start
  const std::string& failure() const { return failure_; }  // why it did not

  // Stops it (SIGSTOP): it still takes connections and answers none, as a server that hangs.
  void stop();
  // Kills it (SIGKILL) and waits for its end: its clients' connections are gone.
  void kill();

private:
  int pid_ = -1;
  std::string name_;
  std::string failure_;
};

} // namespace e2e
