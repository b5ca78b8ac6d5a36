// The storage folder as OZMIRA_STORAGE_DIR names it, relative to the folder the game was started
// from: any text, with a file perhaps standing where one of its folders should be. The store
// either uses the folder, and a flush writes what the next start reads back, or it says so: a
// save that cannot be written is never silent, the store's start says at most one line, and
// nothing is written outside the starting folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzFolder.h"
#include "FuzzInput.h"
#include "kiln/system/System.h"
#include "lumo/net/SharedObject.h"
#include "runtime/Exception.h"
#include "runtime/Warning.h"

namespace {

namespace fs = std::filesystem;
using kiln::system::System;

fs::path start;
std::vector<std::string> lines;

// Relative, never climbing and without a NUL (the variable would end there, and an empty one means
// the user's own folder), so that the fuzzer's folders stay inside the starting folder.
bool staysInside(const std::string& text) {
  if (text.empty() || text.front() == '/' || text.find('\0') != std::string::npos) return false;
  for (const fs::path& part : fs::path(text))
    if (part == "..") return false;
  return true;
}

// A file where the folder's n-th part (counted from the start, 1 = the first) would be.
void blockPart(const std::string& text, size_t n) {
  fs::path blocked = start;
  size_t at = 0;
  for (const fs::path& part : fs::path(text)) {
    if (part.empty() || part == ".") continue;
    blocked /= part;
    if (++at == n) break;
  }
  std::error_code error;
  fs::create_directories(blocked.parent_path(), error);
  std::ofstream(blocked, std::ios::binary) << "not a folder";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  start = fuzz::makeFuzzFolder("folder");
  System::setStorageDirectory(std::nullopt);
  System::setStartingDirectory(start.string());
  runtime::setWarningSink([](std::string_view, std::string_view text) { lines.emplace_back(text); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const uint8_t blocked = input.take<uint8_t>() % 8;  // 0: nothing in the way
  const std::string folder = input.rest();
  if (!staysInside(folder)) return 0;
  if (blocked) blockPart(folder, blocked);
  ::setenv("OZMIRA_STORAGE_DIR", folder.c_str(), 1);
  lines.clear();
  lumo::net::SharedObject::_resetStore();
  std::shared_ptr<lumo::net::SharedObject> object;
  try {
    object = lumo::net::SharedObject::getLocal("corvexa");
  } catch (const runtime::Exception&) {
    if (lines.size() != 1) std::abort();  // refused for the file's length: said once
    object = nullptr;
  }
  if (object) {
    // Nothing outside the starting folder, whatever is written.
    if (!object->filePath().empty() && !object->filePath().lexically_normal().string().starts_with(start.string() + "/"))
      std::abort();
    if (lines.size() > 1) std::abort();
    const size_t said = lines.size();
    object->get_data()->set("volume", 0.5);
    const bool written = object->flush() == 0;
    if (!written && lines.empty()) std::abort();  // saving off, and nothing said
    if (written && said != 0) std::abort();       // said off, yet written
    if (written) {
      lumo::net::SharedObject::_resetStore();
      if (lumo::net::SharedObject::getLocal("corvexa")->get_data()->get("volume").asNumber() != 0.5) std::abort();
    }
  }
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(start)) fs::remove_all(entry, ignored);
  return 0;
}
