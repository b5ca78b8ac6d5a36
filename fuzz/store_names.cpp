// Shared-object names and local paths: refused at once, or usable: a record under an accepted
// name flushes and reads back, all inside a temporary storage folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzFolder.h"
#include "FuzzInput.h"
#include "kiln/system/System.h"
#include "lumo/net/SharedObject.h"
#include "runtime/Exception.h"
#include "runtime/Warning.h"

namespace {
std::filesystem::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fuzz::makeFuzzFolder("store");
  kiln::system::System::setStorageDirectory(folder.string());
  runtime::setWarningSink([](std::string_view, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const bool withPath = input.flag();
  const std::string name = input.text();
  const std::string localPath = input.text();
  lumo::net::SharedObject::_resetStore();
  std::shared_ptr<lumo::net::SharedObject> object;
  try {
    object = lumo::net::SharedObject::getLocal(name, withPath ? std::optional(localPath) : std::nullopt);
  } catch (const runtime::Exception&) {
    return 0;  // refused: the store's error
  }
  if (!object->filePath().lexically_normal().string().starts_with(folder.string())) std::abort();
  object->get_data()->set("volume", 0.5);
  if (object->flush() != 0) std::abort();  // accepted names must be writable
  lumo::net::SharedObject::_resetStore();
  auto again = lumo::net::SharedObject::getLocal(name, withPath ? std::optional(localPath) : std::nullopt);
  if (again->get_data()->get("volume").asNumber() != 0.5) std::abort();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry, ignored);
  return 0;
}
