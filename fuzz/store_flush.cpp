// The store's whole path: a save file as found at start, read, changed, flushed. A file the start
// cannot read is moved aside whole to the first of "<file>.unreadable", ".unreadable.1", ... that
// nothing holds (an earlier copy, a folder, a pipe), what holds the others stays, and a readable
// one stays; a flush that reports success has written what the next start reads back alike; one
// that reports failure has left the file as it was and no temporary file beside it, and says its
// failure once; a record the file holds already is not written again, so it cannot fail; and a
// failure for values with no saved form does not fail the next flush.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "FuzzInput.h"
#include "SavedAlike.h"
#include "kiln/system/System.h"
#include "lumo/net/SharedObject.h"
#include "lumo/net/TaggedTextDecoder.h"
#include "lumo/net/TaggedTextEncoder.h"
#include "runtime/Make.h"
#include "runtime/Warning.h"

namespace {

namespace fs = std::filesystem;
using runtime::Dyn;

fs::path folder;
std::vector<std::string> lines;

// Where the n-th copy of an unreadable file is set aside.
fs::path asideName(int n) { return folder / ("slot.sol.unreadable" + (n == 0 ? std::string() : "." + std::to_string(n))); }

bool saidTwice() {
  for (size_t i = 0; i < lines.size(); ++i)
    for (size_t j = i + 1; j < lines.size(); ++j)
      if (lines[i] == lines[j]) return true;
  return false;
}

class Plain : public runtime::Object {};

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

ino_t inodeOf(const fs::path& file) {
  struct stat seen {};
  return ::stat(file.c_str(), &seen) == 0 ? seen.st_ino : 0;
}

// A file found beside the save at start under "slot.sol.tmp-" and a text from the input: only one a
// killed flush left ("tmp-" and 16 lowercase hex digits, locked by nobody) is removed.
struct LeftBeside {
  fs::path name;
  bool killedFlushes = false;
};

std::optional<LeftBeside> leaveBeside(const std::string& suffix) {
  if (suffix.empty() || suffix.size() > 64 || suffix.find_first_of(std::string("/\0", 2)) != std::string::npos)
    return std::nullopt;
  const auto isHexDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  const bool hex = std::all_of(suffix.begin(), suffix.end(), isHexDigit);
  LeftBeside left{folder / ("slot.sol.tmp-" + suffix), hex && suffix.size() == 16};
  write(left.name, "oy6:volu");
  return left;
}

bool temporaryLeft() {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("slot.sol.tmp-")) return true;
  return false;
}

// A flush with no room to write when blocked: no file grows, as on a full disk.
int32_t flushOf(lumo::net::SharedObject& object, bool blocked) {
  if (!blocked) return object.flush();
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  rlimit none = previous;
  none.rlim_cur = 0;
  // The write's error in place of the signal, which libFuzzer would take for the target's end.
  void (*previousSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &none);
  const int32_t result = object.flush();
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousSignal);
  return result;
}

// What may hold a name a copy would take: none of it is replaced.
enum class Holder { OlderCopy, Folder, Pipe };

void hold(const fs::path& name, Holder holder) {
  if (holder == Holder::OlderCopy) write(name, "an older unreadable file");
  if (holder == Holder::Folder && fs::create_directory(name)) write(name / "inside", "kept");
  if (holder == Holder::Pipe && ::mkfifo(name.c_str(), 0600) != 0) std::abort();
}

bool stillHeld(const fs::path& name, Holder holder) {
  if (holder == Holder::OlderCopy) return contentOf(name) == "an older unreadable file";
  if (holder == Holder::Folder) return contentOf(name / "inside") == "kept";
  return fs::is_fifo(name);
}

void renameOver(const fs::path& from, const fs::path& file) {
  std::error_code ignored;
  fs::rename(from, file, ignored);
}

// What another program may do to the file between the store's read or write and its flush.
void changeBehind(const fs::path& file, uint8_t kind, const std::string& content) {
  std::error_code ignored;
  const fs::path other = folder / "slot.other";
  switch (kind % 7) {
    case 0: return;
    case 1: return write(file, content);  // in place
    case 2: return fs::resize_file(file, 0, ignored);
    case 3: fs::remove(file, ignored); return;
    case 4: fs::remove(file, ignored); return write(file, content);
    case 5: write(other, content); return renameOver(other, file);
    default:  // replaced twice, the file's inode back at its name with other bytes, as a freed one is handed out again
      fs::create_hard_link(file, folder / "slot.kept", ignored);
      if (ignored) return write(file, content);
      changeBehind(file, 5, "oy6:volumezg");
      write(folder / "slot.kept", content);
      renameOver(folder / "slot.kept", file);
  }
}

// A value of any kind the program might store, nested up to one level deeper than a save holds.
Dyn valueFrom(fuzz::FuzzInput& input, int depth) {
  switch (input.take<uint8_t>() % (depth < 8 ? 9 : 7)) {
    case 0: return Dyn();
    case 1: return Dyn(input.flag());
    case 2: return Dyn(input.take<int32_t>());
    case 3: return Dyn(input.take<double>());
    case 4: return Dyn(input.text());
    case 5: {  // one length past the 64 KiB limit; kept rare, every run of it costs
      const uint8_t length = input.take<uint8_t>();
      return Dyn(std::string(length == 255 ? 70000 : length, 'x'));
    }
    case 6: return Dyn(std::static_pointer_cast<runtime::Object>(runtime::make<Plain>()));  // no saved form
    case 7: {
      Dyn list = Dyn::array();
      for (int n = input.take<uint8_t>() % 4; n > 0; --n) list.asArray()->push(valueFrom(input, depth + 1));
      return list;
    }
    default: {
      Dyn record = Dyn::record();
      for (int n = input.take<uint8_t>() % 3; n > 0; --n) record.asRecord()->set(input.text(), valueFrom(input, depth + 1));
      return record;
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fuzz::makeFuzzFolder("flush");
  kiln::system::System::setStorageDirectory(folder.string());
  runtime::setWarningSink([](std::string_view, std::string_view text) { lines.emplace_back(text); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const bool leftSomething = input.flag();  // a flush killed before this start, or a look-alike
  const bool blocked = input.flag();        // the temporary cannot be written: the flush fails
  const fs::path file = folder / "slot.sol";
  const std::string leftSuffix = leftSomething ? input.text() : "";
  const std::string found = input.text();
  write(file, found);
  // Copies of earlier starts, or a folder or a pipe at their names, from the length so that the
  // input's layout stays: each is kept and passed over.
  const size_t held = found.size() % 8;
  const Holder holder = static_cast<Holder>(found.size() / 8 % 3);
  int freeName = 0;
  for (int n = 0; n < 3; ++n)
    if (held & (size_t{1} << n)) hold(asideName(n), holder);
  while (freeName < 3 && (held & (size_t{1} << freeName))) ++freeName;
  const std::optional<LeftBeside> left = leaveBeside(leftSuffix);
  lines.clear();
  lumo::net::SharedObject::_resetStore();
  auto object = lumo::net::SharedObject::getLocal("slot");
  if (left && fs::exists(left->name) == left->killedFlushes) std::abort();
  if (left) fs::remove(left->name);
  const lumo::net::DecodedValue decoded = lumo::net::decodeTaggedText(found);
  const bool readable = found.empty() || (found.size() <= 64 * 1024 && decoded.error.empty() && decoded.value.asRecord());
  if (readable ? contentOf(file) != found : fs::exists(file) || contentOf(asideName(freeName)) != found) std::abort();
  for (int n = 0; n < 4; ++n) {
    const bool older = held & (size_t{1} << n);
    if (older ? !stillHeld(asideName(n), holder) : fs::exists(asideName(n)) != (!readable && n == freeName)) std::abort();
    fs::remove_all(asideName(n));
  }
  auto record = object->get_data();
  for (int changes = input.take<uint8_t>() % 6; changes > 0; --changes) {
    const std::string name = input.text();
    if (input.take<uint8_t>() % 4 == 0) record->remove(name);
    else record->set(name, valueFrom(input, 0));
  }

  // What the store read or last wrote, and the file it was: a flush of that text skips its write
  // only while that file is at the name holding exactly it.
  struct Noted {
    ino_t inode;
    std::string text;
  };
  std::optional<Noted> noted;
  if (readable && !found.empty()) noted = Noted{inodeOf(file), found};
  for (int flush = 0; flush < 2; ++flush) {
    const uint8_t change = input.take<uint8_t>();
    changeBehind(file, change, input.text());
    const std::string before = contentOf(file);
    const auto text = lumo::net::encodeTaggedText(*record);
    const bool writable = text && text->size() <= 64 * 1024;
    const bool empty = record->size() == 0;
    const bool alreadyThere = writable && noted && noted->text == *text && fs::is_regular_file(file) &&
                              inodeOf(file) == noted->inode && before == *text;
    const ino_t inode = inodeOf(file);
    const bool succeeded = flushOf(*object, blocked) == 0;
    if (temporaryLeft()) std::abort();
    if (succeeded != (empty || (writable && (!blocked || alreadyThere)))) std::abort();
    if (alreadyThere && inodeOf(file) != inode) std::abort();  // written again
    if (saidTwice()) std::abort();  // a failure that repeats is said once
    if (!succeeded || empty) {
      if (contentOf(file) != before) std::abort();  // a failed flush, or nothing to write: untouched
      if (!lumo::net::encodeTaggedText(*record)) std::abort();  // nothing left to fail the next one
      continue;
    }
    if (contentOf(file) != *text) std::abort();  // a success the file does not hold
    lumo::net::SharedObject::_resetStore();
    auto again = lumo::net::SharedObject::getLocal("slot");
    if (!fuzz::savedAlike(Dyn(record), Dyn(again->get_data()))) std::abort();
    return 0;
  }
  return 0;
}
