#pragma once
// While it lives, the C library's letters are Turkish (LC_CTYPE tr_TR.UTF-8, whose tolower leaves
// 'I' as it is), where the locale can be made: the system's, else one made once for the process
// from the locale sources (package locales) into a folder of its own. As it was afterwards.
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace testsupport {

class TurkishLetters {
public:
  TurkishLetters() : before_(std::setlocale(LC_CTYPE, nullptr)) {
    active_ = std::setlocale(LC_CTYPE, kName) != nullptr;
    if (active_ || !made().folder) return;
    if (const char* path = std::getenv("LOCPATH")) pathBefore_ = path;
    ::setenv("LOCPATH", made().folder->c_str(), 1);
    pathSet_ = true;
    active_ = std::setlocale(LC_CTYPE, kName) != nullptr;
  }
  ~TurkishLetters() {
    std::setlocale(LC_CTYPE, before_.c_str());
    if (pathBefore_) ::setenv("LOCPATH", pathBefore_->c_str(), 1);
    else if (pathSet_) ::unsetenv("LOCPATH");
  }
  TurkishLetters(const TurkishLetters&) = delete;
  TurkishLetters& operator=(const TurkishLetters&) = delete;

  bool active() const { return active_; }

private:
  static constexpr const char* kName = "tr_TR.UTF-8";

  // The locale made once for the process, removed at its end.
  struct Made {
    std::optional<std::string> folder;
    Made() {
      const std::filesystem::path made =
          std::filesystem::temp_directory_path() / ("ozmira-turkish-" + std::to_string(::getpid()));
      std::filesystem::create_directories(made);
      folder = made.string();
      const std::string command = "localedef -i tr_TR -f UTF-8 '" + (made / kName).string() + "' > /dev/null 2>&1";
      if (std::system(command.c_str()) != 0) std::filesystem::remove_all(made);
      if (!std::filesystem::exists(made)) folder.reset();
    }
    ~Made() {
      std::error_code ignored;
      if (folder) std::filesystem::remove_all(*folder, ignored);
    }
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;
  };
  static const Made& made() {
    static const Made locale;
    return locale;
  }

  std::string before_;
  std::optional<std::string> pathBefore_;
  bool pathSet_ = false, active_ = false;
};

} // namespace testsupport
