#pragma once
// A fresh folder under the system's temporary folder that the shared-object
// store uses as its storage folder while the object lives; the user's own
// storage folder is never touched. Removed with everything in it at the end.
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
  TemporaryStorage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ozmira-storage-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    outer_ = innermost();
    innermost() = this;
    kiln::system::System::setStorageDirectory(folder_.string());
    lumo::net::SharedObject::_resetStore();
  }
  // The folder of the one it stood in for is the store's folder again.
  ~TemporaryStorage() {
    innermost() = outer_;
    lumo::net::SharedObject::_resetStore();
    if (outer_) kiln::system::System::setStorageDirectory(outer_->folder_.string());
    else kiln::system::System::setStorageDirectory(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TemporaryStorage(const TemporaryStorage&) = delete;
  TemporaryStorage& operator=(const TemporaryStorage&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

private:
  static TemporaryStorage*& innermost() {
    static TemporaryStorage* storage = nullptr;
    return storage;
  }

  std::filesystem::path folder_;
  TemporaryStorage* outer_ = nullptr;
};

} // namespace test_support
