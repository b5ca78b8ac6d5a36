#include "lumo/net/SharedObject.h"

#include <map>
#include <vector>

#include "kiln/app/Application.h"
#include "kiln/system/LocalFile.h"
#include "kiln/system/System.h"
#include "lumo/errors/Error.h"
#include "lumo/net/TaggedTextDecoder.h"
#include "lumo/net/TaggedTextEncoder.h"
#include "runtime/Make.h"
#include "runtime/Warning.h"

namespace lumo::net {

namespace {

namespace fs = std::filesystem;

// A save file is a few dozen bytes; anything this large was not written by us.
constexpr uintmax_t maxFileBytes = 64 * 1024;

struct Store {
  std::map<std::string, std::shared_ptr<SharedObject>> byKey;
  std::vector<std::shared_ptr<SharedObject>> inOrder;  // flushed at exit in the order handed out
  bool folderAsked = false;
  std::optional<std::string> folder;
};

Store& store() {
  static Store instance;
  return instance;
}

[[noreturn]] void refuse() { errors::Error::raise("Error #2134: Cannot create SharedObject.", 0); }

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

void checkName(const std::optional<std::string>& name) {
  if (!name || name->empty()) refuse();
  for (char c : *name) {
    switch (c) {
      case ' ': case '~': case '%': case '&': case '\\': case ';': case ':': case '"': case '\'':
      case ',': case '<': case '>': case '?': case '#':
        refuse();
      default:
        if (isControl(c)) refuse();
    }
  }
}

// The local path names folders inside the storage folder only: not absolute, no
// drive, no "..", no control characters.
void checkLocalPath(const std::string& path) {
  if (path.empty()) return;
  if (path.front() == '/' || path.front() == '\\') refuse();
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) refuse();
    start = end + 1;
  }
  for (char c : path)
    if (c == ':' || isControl(c)) refuse();
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// "a/b/c" -> "#a/#b/c": folders of a name never clash with its files.
std::string fileName(const std::string& name) {
  std::string out = replaceAll(replaceAll(name, "//", "/"), "//", "/");
  if (!out.empty() && out.front() == '/') out.erase(0, 1);
  if (!out.empty() && out.back() == '/') out.pop_back();
  const size_t last = out.rfind('/');
  if (last == std::string::npos) return out;
  std::string prefixed;
  size_t start = 0;
  while (start <= last) {
    const size_t end = out.find('/', start);
    prefixed += "#" + out.substr(start, end - start) + "/";
    start = end + 1;
  }
  return prefixed + out.substr(last + 1);
}

// The storage folder, then every non-empty part of localPath/name'.sol.
fs::path filePathFor(const std::string& folder, const std::string& localPath, const std::string& name) {
  const std::string relative = localPath + "/" + fileName(name) + ".sol";
  fs::path out(folder);
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string part = relative.substr(start, end - start);
    if (!part.empty() && part != ".") out /= part;
    start = end + 1;
  }
  return out;
}

// Whether the file and its temporary fit the limits of Linux file systems: 255 bytes a name,
// 4095 a path. Checked when the object is made, so that no flush fails for it later.
bool fitsTheFileSystem(const fs::path& file) {
  fs::path temporary = file;
  temporary += ".tmp";
  if (temporary.native().size() > 4095) return false;
  for (const fs::path& part : temporary)
    if (part.native().size() > 255) return false;
  return true;
}

const std::optional<std::string>& storageFolder() {
  Store& s = store();
  if (!s.folderAsked) {
    s.folderAsked = true;
    kiln::app::Application* application = kiln::app::Application::current();
    const std::string company = application ? application->meta.get("company", "MyCompany") : "MyCompany";
    const std::string file = application ? application->meta.get("file", "MyApplication") : "MyApplication";
    s.folder = kiln::system::System::storageDirectory(company, file);
  }
  return s.folder;
}

void listenForExit() {
  kiln::app::Application* application = kiln::app::Application::current();
  if (!application) return;
  const runtime::Callback<void(int32_t)> listener(&SharedObject::flushAll);
  if (!application->onExit.has(listener)) application->onExit.add(listener);
}

void ignoreFile(const fs::path& file, const std::string& why) {
  runtime::warn(runtime::WarningArea::LumoNet, "Saved data in " + file.string() + " ignored: " + why);
}

// Takes out the fields that have no saved form and names them: left in, they would fail every
// later flush of the record, the player's volume with it.
std::string dropUnwritableFields(runtime::DynRecord& record) {
  std::vector<std::string> unwritable;
  for (const auto& [name, value] : record.fields()) {
    runtime::DynRecord alone;
    alone.set(name, value);
    if (!encodeTaggedText(alone)) unwritable.push_back(name);
  }
  std::string names;
  for (const std::string& name : unwritable) {
    record.remove(name);
    names += (names.empty() ? "\"" : ", \"") + name + "\"";
  }
  return names;
}

} // namespace

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::optional<std::string>& name,
                                                     const std::optional<std::string>& localPath) {
  checkName(name);
  const std::string path = localPath.value_or("");
  checkLocalPath(path);
  const std::optional<std::string>& folder = storageFolder();
  const fs::path file = filePathFor(folder.value_or(""), path, *name);
  if (!fitsTheFileSystem(file)) refuse();
  listenForExit();
  const std::string key = path + "/" + *name;
  Store& s = store();
  auto known = s.byKey.find(key);
  if (known != s.byKey.end()) return known->second;

  auto object = runtime::make<SharedObject>();
  if (folder) {
    object->file_ = file;
    object->read();
  }
  s.byKey.emplace(key, object);
  s.inOrder.push_back(object);
  return object;
}

void SharedObject::read() {
  kiln::system::removeUnfinishedReplacement(file_);
  const kiln::system::FileRead got = kiln::system::readFile(file_, maxFileBytes);
  switch (got.status) {
    case kiln::system::FileRead::Status::Missing: return;
    case kiln::system::FileRead::Status::TooLarge: ignoreFile(file_, "larger than 64 KiB"); return;
    case kiln::system::FileRead::Status::Failed: ignoreFile(file_, got.reason); return;
    case kiln::system::FileRead::Status::Read: break;
  }
  if (got.content.empty()) return;
  DecodedValue decoded = decodeTaggedText(got.content);
  if (!decoded.error.empty()) {
    ignoreFile(file_, decoded.error);
    return;
  }
  std::shared_ptr<runtime::DynRecord> record = decoded.value.asRecord();
  if (!record) {
    ignoreFile(file_, "it does not hold a record");
    return;
  }
  data_ = std::move(record);
}

int32_t SharedObject::flush(int32_t /*minDiskSpace*/) {
  if (data_->size() == 0) return 0;
  if (file_.empty()) return 1;
  std::optional<std::string> text = encodeTaggedText(*data_);
  if (!text) {
    const std::string dropped = dropUnwritableFields(*data_);
    runtime::warn(runtime::WarningArea::LumoNet, "Saved data for " + file_.string() + " not written: no saved form for " + dropped +
                                  ", dropped from the record");
    return 1;
  }
  if (text->size() > maxFileBytes) {  // the next start would refuse to read it
    runtime::warn(runtime::WarningArea::LumoNet, "Saved data for " + file_.string() + " not written: larger than 64 KiB");
    return 1;
  }
  std::string reason;
  if (!kiln::system::replaceFile(file_, *text, &reason)) {
    runtime::warn(runtime::WarningArea::LumoNet, "Saved data not written: " + reason);
    return 1;
  }
  return 0;
}

void SharedObject::flushAll(int32_t /*exitCode*/) {
  for (const std::shared_ptr<SharedObject>& object : store().inOrder) object->flush();
}

void SharedObject::_resetStore() {
  Store& s = store();
  s.byKey.clear();
  s.inOrder.clear();
  s.folderAsked = false;
  s.folder.reset();
}

} // namespace lumo::net
