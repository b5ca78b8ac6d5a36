#pragma once
// An Xvfb of the test's own that knows only the server's built-in fonts, for what a desktop
// without X core fonts shows; it ends with the object.
#include <string>

namespace e2e {

class PrivateXServer {
public:
  PrivateXServer();  // starts it and waits until it takes clients
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool running() const { return !name_.empty(); }
  const std::string& name() const { return name_; }  // ":N"; empty when it did not start
  const std::string& failure() const { return failure_; }  // why it did not

private:
  int pid_ = -1;
  std::string name_;
  std::string failure_;
};

} // namespace e2e
