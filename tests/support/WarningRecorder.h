#pragma once
// Collects warnings as "area: text" lines while it lives, in place of
// standard error, and puts the previous sink back when it goes.
#include <string>
#include <vector>

#include "runtime/Warning.h"

namespace testsupport {

class WarningRecorder {
public:
  WarningRecorder()
      : previous_(runtime::setWarningSink([this](std::string_view area, std::string_view text) {
          lines_.push_back(std::string(area) + ": " + std::string(text));
        })) {}
  ~WarningRecorder() { runtime::setWarningSink(std::move(previous_)); }
  WarningRecorder(const WarningRecorder&) = delete;
  WarningRecorder& operator=(const WarningRecorder&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  std::string text() const {
    std::string all;
    for (const auto& line : lines_) all += line + "\n";
    return all;
  }
  void clear() { lines_.clear(); }

private:
  std::vector<std::string> lines_;
  runtime::WarningSink previous_;
};

} // namespace testsupport
