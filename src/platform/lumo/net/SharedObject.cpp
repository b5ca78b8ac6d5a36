#include "lumo/net/SharedObject.h"

#include <map>
#include <set>
#include <vector>

#include "kiln/app/Application.h"
#include "kiln/system/files/FileReplacement.h"
#include "kiln/system/files/Leftovers.h"
#include "kiln/system/files/LocalFile.h"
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
  std::set<std::string> refusedForLength;  // keys whose file would pass the limits: said once
  std::set<std::string> flushFailuresSaid;  // each distinct failure of a flush: said once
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

// The limits of Linux file systems: 255 bytes a name, 4095 a path.
constexpr size_t maxPathBytes = 4095;
constexpr size_t maxPartBytes = 255;

// Why the path passes those limits, or "".
std::string pastTheLimits(const fs::path& path) {
  if (path.native().size() > maxPathBytes) return "its path is over 4095 bytes";
  for (const fs::path& part : path)
    if (part.native().size() > maxPartBytes) return "a part of its path is over 255 bytes";
  return "";
}

// Why no file can be kept in the folder, or "": a path past the limits, or the folder or the
// nearest part of it that exists is not a folder (missing folders are made by the first flush).
// What cannot be told here (a folder that is not writable) each flush tells.
std::string unusableFolder(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const fs::path whole(folder);
  const std::string limits = pastTheLimits(whole);
  if (!limits.empty()) return limits;
  for (fs::path part = whole; !part.empty(); part = part.parent_path()) {
    std::error_code error;
    const fs::file_type type = fs::status(part, error).type();
    if (type == fs::file_type::directory) return "";
    if (type != fs::file_type::not_found) {
      if (type == fs::file_type::none || type == fs::file_type::unknown) return "";  // the flush tells
      const std::string what = type == fs::file_type::regular ? "a file" : "not a folder";
      return part == whole ? "it is " + what : part.string() + " is " + what;
    }
    if (part == part.parent_path()) break;
  }
  return "";
}

// The folder, asked for once; nothing, with one line for the run, when there is none or it
// cannot hold files: the objects then live in memory only.
const std::optional<std::string>& storageFolder() {
  Store& s = store();
  if (!s.folderAsked) {
    s.folderAsked = true;
    kiln::app::Application* application = kiln::app::Application::current();
    const std::string company = application ? application->meta.get("company", "MyCompany") : "MyCompany";
    const std::string file = application ? application->meta.get("file", "MyApplication") : "MyApplication";
    std::string why;
    s.folder = kiln::system::System::storageDirectory(company, file, &why);
    if (!s.folder) {
      runtime::warn(runtime::WarningArea::LumoNet, "Saved data off for this run: " +
                                                       (why.empty() ? std::string("no storage folder") : why));
    } else if (const std::string unusable = unusableFolder(*s.folder); !unusable.empty()) {
      runtime::warn(runtime::WarningArea::LumoNet,
                    "Saved data off for this run: the storage folder " + *s.folder + " cannot be used: " + unusable);
      s.folder.reset();
    }
  }
  return s.folder;
}

// The refusal of a name whose file would pass the limits, said once for the key: a caller such as
// the engine's save slot takes the refusal quietly.
[[noreturn]] void refuseForLength(const std::string& key, const std::string& name, const fs::path& file,
                                  const std::string& why) {
  if (store().refusedForLength.insert(key).second)
    runtime::warn(runtime::WarningArea::LumoNet,
                  "Saved data for \"" + name + "\" off: its file " + file.string() + " cannot be made: " + why);
  refuse();
}

void listenForExit() {
  kiln::app::Application* application = kiln::app::Application::current();
  if (!application) return;
  const runtime::Callback<void(int32_t)> listener(&SharedObject::flushAll);
  if (!application->onExit.has(listener)) application->onExit.add(listener);
}

// A failed flush, said once a run for each distinct failure: a folder that cannot be written fails
// every volume change alike. Each later flush still tries, since a full disk may free up.
void sayNotWritten(const std::string& line) {
  if (store().flushFailuresSaid.insert(line).second) runtime::warn(runtime::WarningArea::LumoNet, line);
}

// Where an unreadable file is set aside: "<file>.unreadable", then ".unreadable.1" and on, so that
// the copies of earlier runs are kept. Bounded, so that a folder full of copies cannot hang a start.
constexpr int asideNames = 100;

fs::path asideName(const fs::path& file, int n) {
  fs::path aside = file;
  aside += n == 0 ? std::string(".unreadable") : ".unreadable." + std::to_string(n);
  return aside;
}

// Why the file, or the longest name beside it that a flush or a move aside may use, would pass
// the limits, or "". Checked when the object is made, so that no flush nor move fails for it later.
std::string fileOverTheLimits(const fs::path& file) {
  for (const fs::path& longest : {asideName(file, asideNames - 1), kiln::system::files::longestNameBeside(file)})
    if (std::string why = pastTheLimits(longest); !why.empty()) return why;
  return "";
}

// A file another game moves or replaces between this game's read and its move is read again, so
// many times at most: each time needs another change within microseconds.
constexpr int readsAtStart = 3;

// Why the text of a file holds no record for us, or "" with the record.
std::string recordFrom(const std::string& content, std::shared_ptr<runtime::DynRecord>& record) {
  DecodedValue decoded = decodeTaggedText(content);
  if (!decoded.error.empty()) return decoded.error;
  record = decoded.value.asRecord();
  return record ? "" : "it does not hold a record";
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
  const std::string key = path + "/" + *name;
  if (const std::string overTheLimits = fileOverTheLimits(file); !overTheLimits.empty())
    refuseForLength(key, *name, file, overTheLimits);
  listenForExit();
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
  kiln::system::files::tidyLeftovers(file_);
  for (int reads = 1; reads <= readsAtStart; ++reads)
    if (readOnce(reads == readsAtStart)) return;
}

bool SharedObject::readOnce(bool last) {
  using Status = kiln::system::files::FileRead::Status;
  const kiln::system::files::FileRead got = kiln::system::files::readFile(file_, maxFileBytes);
  if (got.status == Status::Missing || (got.status == Status::Read && got.content.empty())) return true;
  std::string why = got.status == Status::TooLarge ? "larger than 64 KiB" : got.reason;
  if (got.status == Status::Read) {
    std::shared_ptr<runtime::DynRecord> record;
    why = recordFrom(got.content, record);
    if (why.empty()) {
      data_ = std::move(record);
      onDisk_ = got.content;
      onDiskFile_ = got.identity;
      return true;
    }
  }
  return setAside(why, got.identity, last);
}

// Moves the file read to the first free name; anything at a name (a copy, a folder, a pipe) is
// passed over and never replaced, so a name another game takes meanwhile only moves this one on.
bool SharedObject::setAside(const std::string& why, const kiln::system::files::FileIdentity& seen, bool last) {
  using kiln::system::files::Move;
  const std::string ignored = "Saved data in " + file_.string() + " ignored: " + why;
  const std::string notOver = ", so nothing is saved over it in this run";
  for (int n = 0; n < asideNames; ++n) {
    const fs::path aside = asideName(file_, n);
    std::string reason;
    const Move move = kiln::system::files::moveIfUnchanged(file_, seen, aside, &reason);
    if (move == Move::NameTaken) continue;
    if (move == Move::Moved) {
      runtime::warn(runtime::WarningArea::LumoNet, ignored + "; moved to " + aside.string());
      return true;
    }
    if (move == Move::Changed && !last) {
      runtime::warn(runtime::WarningArea::LumoNet, ignored + "; another game moved it first, so what is there now is read");
      return false;
    }
    kept_ = true;
    const std::string what = move == Move::Changed ? "it changed again before it could be moved aside"
                                                   : "it could not be moved to " + aside.string() + " (" + reason + ")";
    runtime::warn(runtime::WarningArea::LumoNet, ignored + "; " + what + notOver);
    return true;
  }
  kept_ = true;
  runtime::warn(runtime::WarningArea::LumoNet, ignored + "; it could not be moved aside (" + asideName(file_, 0).string() +
                                                   " to " + asideName(file_, asideNames - 1).string() +
                                                   " are all taken)" + notOver);
  return true;
}

int32_t SharedObject::flush(int32_t /*minDiskSpace*/) {
  if (data_->size() == 0) return 0;
  if (file_.empty() || kept_) return 1;
  std::optional<std::string> text = encodeTaggedText(*data_);
  if (!text) {
    const std::string dropped = dropUnwritableFields(*data_);
    runtime::warn(runtime::WarningArea::LumoNet, "Saved data for " + file_.string() + " not written: no saved form for " + dropped +
                                  ", dropped from the record");
    return 1;
  }
  if (text->size() > maxFileBytes) {  // the next start would refuse to read it
    sayNotWritten("Saved data for " + file_.string() + " not written: larger than 64 KiB");
    return 1;
  }
  if (holdsAlready(*text)) return 0;
  using Status = kiln::system::files::Replacement::Status;
  const kiln::system::files::Replacement written = kiln::system::files::replaceFile(file_, *text);
  if (written.status == Status::Failed) {
    sayNotWritten("Saved data not written: " + written.reason);
    return 1;
  }
  if (written.status == Status::NotSynced) {  // not on disk for sure: the next flush writes it again
    sayNotWritten("Saved data may not be on disk: " + written.reason);
    onDiskFile_.reset();
    return 1;
  }
  onDisk_ = *std::move(text);
  onDiskFile_ = written.written;
  return 0;
}

// Read back, since another program may rewrite the file in place, or a file system hand the
// file's inode number to another file that takes its name.
bool SharedObject::holdsAlready(const std::string& text) const {
  if (!onDiskFile_ || text != onDisk_) return false;
  const kiln::system::files::FileRead back = kiln::system::files::readFile(file_, maxFileBytes);
  return back.status == kiln::system::files::FileRead::Status::Read && back.identity == *onDiskFile_ &&
         back.content == text;
}

void SharedObject::flushAll(int32_t /*exitCode*/) {
  for (const std::shared_ptr<SharedObject>& object : store().inOrder) object->flush();
}

void SharedObject::_resetStore() {
  Store& s = store();
  s.byKey.clear();
  s.inOrder.clear();
  s.refusedForLength.clear();
  s.flushFailuresSaid.clear();
  s.folderAsked = false;
  s.folder.reset();
}

} // namespace lumo::net
