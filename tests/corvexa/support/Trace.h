#pragma once
// An ordered record of what happened, compared whole in tests.
#include <memory>
#include <string>
#include <vector>

namespace corvexa::test {

class Trace {
public:
  void add(const std::string& entry) { entries_.push_back(entry); }
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<std::string>& entries() const { return entries_; }
  // The entries joined by ", ".
  std::string text() const {
    std::string joined;
    for (const std::string& entry : entries_) joined += (joined.empty() ? "" : ", ") + entry;
    return joined;
  }
  // Returns the text so far and starts afresh.
  std::string take() {
    std::string joined = text();
    clear();
    return joined;
  }

private:
  std::vector<std::string> entries_;
};

using TracePtr = std::shared_ptr<Trace>;

} // namespace corvexa::test
