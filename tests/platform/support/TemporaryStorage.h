#pragma once
// A fresh folder under the system's temporary folder that the shared-object
// store uses as its storage folder while the object lives; the user's own
// storage folder is never touched. Removed with everything in it at the end,
// by the process that made it: a forked child leaves it to its parent, which
// outlives the child however it ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "kiln/system/System.h"
#include "lumo/net/SharedObject.h"

namespace test_support {

class TemporaryStorage {
public:
  TemporaryStorage() : TemporaryStorage(madeFolder(), ::getpid()) {}
  // A folder another process made and removes: a death test's child, started again on its own,
  // uses its parent's.
  struct MadeElsewhere {
    std::filesystem::path folder;
  };
  explicit TemporaryStorage(const MadeElsewhere& made) : TemporaryStorage(made.folder, -1) {}
  // The folder of the one it stood in for is the store's folder again.
  ~TemporaryStorage() {
    innermost() = outer_;
    lumo::net::SharedObject::_resetStore();
    if (outer_) kiln::system::System::setStorageDirectory(outer_->folder_.string());
    else kiln::system::System::setStorageDirectory(std::nullopt);
    std::error_code ignored;
    if (maker_ == ::getpid()) std::filesystem::remove_all(folder_, ignored);
  }
  TemporaryStorage(const TemporaryStorage&) = delete;
  TemporaryStorage& operator=(const TemporaryStorage&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

private:
  static std::filesystem::path madeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ozmira-storage-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return pattern;
  }
  TemporaryStorage(const std::filesystem::path& folder, pid_t maker) : folder_(folder), maker_(maker) {
    outer_ = innermost();
    innermost() = this;
    kiln::system::System::setStorageDirectory(folder_.string());
    lumo::net::SharedObject::_resetStore();
  }

  static TemporaryStorage*& innermost() {
    static TemporaryStorage* storage = nullptr;
    return storage;
  }

  std::filesystem::path folder_;
  pid_t maker_ = -1;  // the process that removes it
  TemporaryStorage* outer_ = nullptr;
};

} // namespace test_support
