#pragma once
// The application's meta data: text by key, in the order keys were first set.
#include <string>
#include <utility>
#include <vector>

namespace kiln::app {

class MetaData {
public:
  void set(const std::string& key, const std::string& value);  // a known key keeps its place
  std::string get(const std::string& key, const std::string& fallback = "") const;
  bool has(const std::string& key) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

} // namespace kiln::app
