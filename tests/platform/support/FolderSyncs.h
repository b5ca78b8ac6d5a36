#pragma once
// While one lives, every fsync of a folder in this process first runs `before` (another game's
// rename in the moment before the sync), then fails with `error` as a disk that reports one
// does, or is done when `error` is 0. A file's fsync is left alone.
#include <functional>

namespace test_support {

class FolderSyncs {
public:
  explicit FolderSyncs(int error, std::function<void()> before = nullptr);
  ~FolderSyncs();
  FolderSyncs(const FolderSyncs&) = delete;
  FolderSyncs& operator=(const FolderSyncs&) = delete;

  int error() const { return error_; }
  void runBefore() const;

private:
  int error_;
  std::function<void()> before_;
};

} // namespace test_support
