#pragma once
// Variables of the process's environment changed for a test and put back after it.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace support {

// Sets variables ("NAME=value", or a bare "NAME" to remove) and puts them back at the end.
class ChangedEnvironment {
public:
  explicit ChangedEnvironment(const std::vector<std::string>& changes) {
    for (const std::string& change : changes) {
      const size_t equals = change.find('=');
      const std::string name = change.substr(0, equals);
      const char* was = std::getenv(name.c_str());
      saved_.push_back({name, was ? std::optional<std::string>(was) : std::nullopt});
      if (equals == std::string::npos) unsetenv(name.c_str());
      else setenv(name.c_str(), change.c_str() + equals + 1, 1);
    }
  }
  ~ChangedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  ChangedEnvironment(const ChangedEnvironment&) = delete;
  ChangedEnvironment& operator=(const ChangedEnvironment&) = delete;

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace support
