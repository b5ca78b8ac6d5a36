/*
 * Drives SharedObject through a real folder on disk and checks three things after each step: the
 * bytes left there, the number flush returns and the exact warning text. Most tests put a file in
 * place, bind an object with getLocal, change the record from get_data, call flush or flushAll,
 * then read the folder again. The store outlives a single getLocal and hands back the object it
 * already holds for a name and path, so a test that needs the disk read again calls _resetStore
 * first. Comparing inode numbers shows whether a flush replaced a file whose text did not change.
 * Hooks and scoped helpers place another program's actions, a failed sync or a lack of room at a
 * chosen moment inside a call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kiln/app/Application.h"
#include "kiln/system/files/LocalFile.h"
#include "kiln/system/System.h"
#include "lumo/errors/Error.h"
#include "lumo/net/SharedObject.h"
#include "platform/support/ChangesBehind.h"
#include "platform/support/FolderSyncs.h"
#include "platform/support/TemporaryStorage.h"
#include "runtime/Make.h"
#include "support/NoRoomToWrite.h"
#include "support/ScrambledBytes.h"
#include "support/WarningRecorder.h"

namespace {

namespace fs = std::filesystem;
using lumo::net::SharedObject;
using runtime::Dyn;

// googletest builds a new fixture for each test, so files written by one test are not seen through
// the storage member of the next. Loops inside one test get no such fresh start and must empty the
// folder or reset the store themselves.
class SharedObjectTest : public testing::Test {
protected:
  test_support::TemporaryStorage storage;

  fs::path file(const std::string& relative) const { return storage.folder() / relative; }

  // Lists the top level only, so a file in a subfolder shows up as its folder's name. The names
  // are sorted because a directory iterator promises no order, and the tests compare the whole
  // vector.
  std::vector<std::string> namesInStorage() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(storage.folder()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The stream is a temporary that closes at the end of its statement, so the bytes are in the
  // file before the next call looks. Binary mode keeps NULs and line ends as given. An existing
  // file is truncated in place and keeps its inode, unlike one replaced by a rename.
  void write(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  // Gives 0 when stat fails, so a missing file compares unequal to one that was there. stat
  // follows links, so for a link this is the target's number.
  static ino_t inodeOf(const fs::path& path) {
    struct stat seen {};
    return ::stat(path.c_str(), &seen) == 0 ? seen.st_ino : ino_t(0);
  }

  // A missing file and an empty one both give "", so tests that care about the difference ask
  // fs::exists as well.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The record read for a file holding the content, with what the store printed.
  std::shared_ptr<runtime::DynRecord> readBack(const std::string& content, std::string* printed) {
    // The file has to be written before getLocal, because the record is read when the pair is
    // first bound. A caller that runs this more than once must reset the store in between, or it
    // gets the earlier record back.
    write(file("slot.sol"), content);
    testsupport::WarningRecorder warnings;
    auto object = SharedObject::getLocal("slot");
    *printed = warnings.text();
    return object->get_data();
  }
};

// The message, code and name of the store's refusal, or "" when nothing was thrown.
std::string refusal(const std::optional<std::string>& name, const std::optional<std::string>& localPath = std::nullopt) {
  try {
    // A call that is not refused has a lasting effect: the object stays bound in the store for the
    // rest of the run.
    SharedObject::getLocal(name, localPath);
  } catch (const runtime::Exception& exception) {
    auto error = lumo::errors::Error::of(exception);
    if (!error) return "not an Error";
    // The text carried by the thrown exception and the message of the Error inside it must agree,
    // whichever of the two a caller prints.
    EXPECT_STREQ(exception.what(), error->message.c_str());
    return error->name + " " + std::to_string(error->errorID) + " " + error->message;
  }
  return "";
}

TEST_F(SharedObjectTest, RefusesNamesAndLocalPathsThatCouldLeaveTheStorageFolder) {
  // The parts are the error's name, its errorID and its message, so 0 is the errorID and 2134
  // appears only inside the message text.
  const std::string refused = "Error 0 Error #2134: Cannot create SharedObject.";
  EXPECT_EQ(refusal(std::nullopt), refused);
  EXPECT_EQ(refusal(""), refused);
  // Each character is tried in the middle of an otherwise good name, "a b" or "a~b" for example. A
  // failure prints the character's number, since a line end or 0x7f would not be readable.
  for (char c : std::string(" ~%&\\;:\"',<>?#\n\x7f")) EXPECT_EQ(refusal(std::string("a") + c + "b"), refused) << int(c);
  // ".." is tried alone, first, in the middle and last, and with both kinds of slash. The rule is
  // stricter for local paths than for names: the name ".." is accepted elsewhere in these tests
  // because it turns into the file "...sol".
  for (const char* path : {"/abs", "\\abs", "..", "a/../b", "a\\..\\b", "../x", "x/..", "C:x", "a\nb"})
    EXPECT_EQ(refusal("slot", std::string(path)), refused) << path;
  // A refusal has to come before any folder is made, so nothing may be left behind by the calls
  // above.
  EXPECT_TRUE(fs::is_empty(storage.folder()));
}

TEST_F(SharedObjectTest, RefusesNamesTooLongForTheFileSystem) {
  const std::string refused = "Error 0 Error #2134: Cannot create SharedObject.";
  // Its file's longest companion: a move's private name, ".drop-" and 16 hex digits.
  const std::string longest(255 - std::string(".sol.drop-0123456789abcdef").size(), 'n');
  // The suffix is 4 + 6 + 16 = 26 bytes, so the longest name has 255 - 26 = 229. One byte more
  // would make the companion 256 bytes, although the ".sol" file itself would still fit.
  EXPECT_EQ(refusal(longest), "");
  EXPECT_EQ(refusal(longest + "n"), refused);
  EXPECT_EQ(refusal(std::string(255, 'f') + "/slot"), refused);  // "#" makes the folder one longer
  // A local path's folders get no "#", so here it takes 256 bytes to pass the limit where a folder
  // in the name passes it with 255.
  EXPECT_EQ(refusal("slot", std::string(256, 'p')), refused);
  std::string deep;
  // Twenty parts of 251 bytes with their slash make 5020 bytes, past the 4095 a whole path may
  // have.
  for (int i = 0; i < 20; ++i) deep += std::string(250, 'd') + "/";
  EXPECT_EQ(refusal("slot", deep), refused);  // each part fits, the whole path does not
  // Accepting the name is not enough, it must also be possible to save under it. The flush's
  // temporary adds ".sol.tmp-" and 16 digits, 25 bytes, which makes 254 with this name.
  auto object = SharedObject::getLocal(longest);
  object->get_data()->set("volume", 0.5);
  EXPECT_EQ(object->flush(), 0);
}

TEST_F(SharedObjectTest, ANameWhoseFileWouldPassTheLimitsIsRefusedWithOneLineForTheRun) {
  const std::string name(250, 'n');  // with ".sol" and a temporary's ".tmp-" and 16 hex digits, 275 bytes
  testsupport::WarningRecorder warnings;
  EXPECT_NE(refusal(name), "");
  EXPECT_NE(refusal(name), "");  // the engine would bind again after a reset: still one line
  // The recorder was made before both refusals, so an exact match also proves that the second one
  // printed nothing.
  EXPECT_EQ(warnings.text(), "lumo.net: Saved data for \"" + name + "\" off: its file " + file(name + ".sol").string() +
                                 " cannot be made: a part of its path is over 255 bytes\n");
}

TEST_F(SharedObjectTest, AStorageFolderThatCannotBeUsedTurnsSavingOffInOneLineForTheRun) {
  write(file("a-file"), "not a folder");
  // Grows by 201 bytes a turn until it passes 4095. Each added part is 200 bytes, within the limit
  // for one part, so the length of the whole path is what fails.
  std::string longPath = storage.folder().string();
  while (longPath.size() <= 4095) longPath += "/" + std::string(200, 'd');
  struct Case {
    const char* kind;
    std::string folder;
    std::string why;
  };
  const Case cases[] = {
      {"a folder that is a file", file("a-file").string(), "it is a file"},
      {"a folder inside a file", file("a-file/saves").string(), file("a-file").string() + " is a file"},
      {"a part over 255 bytes", file(std::string(256, 'p')).string(), "a part of its path is over 255 bytes"},
      {"a path over 4095 bytes", longPath, "its path is over 4095 bytes"},
  };
  for (const Case& c : cases) {
    kiln::system::System::setStorageDirectory(c.folder);
    // Resetting after the folder is changed makes the next getLocal start from the new folder, and
    // lets the once-for-the-run line be printed again for this case.
    SharedObject::_resetStore();
    testsupport::WarningRecorder warnings;
    auto first = SharedObject::getLocal("corvexa");  // the record still works, in memory
    // A second object in the same bad folder must not add a line of its own: the warning speaks of
    // the folder, not of one file.
    auto second = SharedObject::getLocal("other");
    first->get_data()->set("volume", 0.5);
    second->get_data()->set("mute", true);
    EXPECT_EQ(first->flush(), 1) << c.kind;
    EXPECT_EQ(first->flush(), 1) << c.kind;
    SharedObject::flushAll(0);
    // The match is on everything printed since before the first getLocal, so two binds, two
    // flushes and the exit together give one line.
    EXPECT_EQ(warnings.text(), "lumo.net: Saved data off for this run: the storage folder " + c.folder +
                                   "/ cannot be used: " + c.why + "\n")
        << c.kind;
    EXPECT_EQ(first->get_data()->get("volume").asNumber(), 0.5);
  }
  EXPECT_EQ(read(file("a-file")), "not a folder");
  // The overload that takes an error code is needed because the name has 256 bytes: the other one
  // throws when the system answers that a name is too long.
  std::error_code tooLong;
  EXPECT_FALSE(fs::exists(file(std::string(256, 'p')), tooLong));
}

TEST_F(SharedObjectTest, AStorageFolderThatIsMissingOrALinkToAFolderIsUsed) {
  fs::create_directories(file("real"));
  fs::create_symlink(file("real"), file("link"));
  // The second folder lacks all three of its levels, so binding and flushing have to make them
  // rather than turn saving off.
  for (const fs::path& folder : {file("link"), file("not/made/yet")}) {
    kiln::system::System::setStorageDirectory(folder.string());
    SharedObject::_resetStore();
    testsupport::WarningRecorder warnings;
    auto object = SharedObject::getLocal("corvexa");
    object->get_data()->set("volume", 0.5);
    EXPECT_EQ(object->flush(), 0) << folder;
    EXPECT_EQ(warnings.text(), "") << folder;
    // The saved text reads as: "o" opens the record, "y6:" announces a string of 6 characters,
    // "volume" is the key, "d0.5" its value and "g" closes the record. The other values seen here
    // are "i1" for an integer, "z" for zero, "t" and "f" for true and false, and "a" to "h" for an
    // array.
    EXPECT_EQ(read(folder / "corvexa.sol"), "oy6:volumed0.5g");
  }
}

TEST_F(SharedObjectTest, FlushRefusesARecordTooLargeToBeReadBack) {
  write(file("slot.sol"), "oy6:volumezg");
  auto object = SharedObject::getLocal("slot");
  // The value alone is 65536 bytes, so the keys and marks around it push the text past 64 KiB.
  // With 60 KiB the whole text is 61467 bytes: 61440 for the value and 27 for the rest.
  object->get_data()->set("notes", std::string(64 * 1024, 'x'));
  testsupport::WarningRecorder warnings;
  EXPECT_EQ(object->flush(), 1);
  EXPECT_EQ(warnings.text(), "lumo.net: Saved data for " + file("slot.sol").string() +
                                 " not written: larger than 64 KiB\n");
  // The size is refused before the old file is touched, so the last good save survives a record
  // that has grown too large.
  EXPECT_EQ(read(file("slot.sol")), "oy6:volumezg");
  object->get_data()->set("notes", std::string(60 * 1024, 'x'));  // what fits is written and read back
  EXPECT_EQ(object->flush(), 0);
  // Without the reset, getLocal would return the object still in memory and the check would say
  // nothing about the file.
  SharedObject::_resetStore();
  EXPECT_EQ(SharedObject::getLocal("slot")->get_data()->get("notes").asString().size(), 60u * 1024);
}

// The last part of a name becomes the ".sol" file and each part before it a folder with "#" in
// front, so "a/b/c" gives "#a/#b/c.sol". Slashes at either end are dropped, and the run of slashes
// in "a//////b" leaves one folder named just "#". Folders from the local path go in front,
// unmarked.
TEST_F(SharedObjectTest, NamesWithSlashesBecomeFoldersMarkedWithHash) {
  struct Case {
    const char* name;
    const char* localPath;
    const char* file;
  };
  for (const Case& c : {Case{"corvexa", nullptr, "corvexa.sol"}, Case{"a/b", nullptr, "#a/b.sol"},
                        Case{"a/b/c", "", "#a/#b/c.sol"}, Case{"/x/", nullptr, "x.sol"},
                        Case{"..", nullptr, "...sol"}, Case{"../up", nullptr, "#../up.sol"},
                        Case{"y", "saves//slots/", "saves/slots/y.sol"}, Case{"a//////b", nullptr, "#a/#/b.sol"}}) {
    // A null local path must become nullopt here, because building a std::string from a null
    // pointer is undefined.
    auto object = SharedObject::getLocal(std::string(c.name), c.localPath ? std::optional<std::string>(c.localPath) : std::nullopt);
    EXPECT_EQ(object->filePath(), file(c.file)) << c.name;
  }
}

TEST_F(SharedObjectTest, TheSamePairGivesTheSameObjectAndReadsOnce) {
  auto first = SharedObject::getLocal("slot");
  // Written after the first bind on purpose: if the second getLocal read the disk, the record
  // would hold "a" and its size would be 1.
  write(file("slot.sol"), "oy1:ai1g");
  // An empty local path counts as none, so this is the same pair as the call without one, while
  // "other" below names a different object.
  auto again = SharedObject::getLocal("slot", std::string(""));
  EXPECT_EQ(first, again);
  EXPECT_EQ(again->get_data()->size(), 0u);
  EXPECT_NE(SharedObject::getLocal("slot", std::string("other")), first);
}

TEST_F(SharedObjectTest, ReadsTheRecordOfAnExistingFile) {
  std::string printed;
  // Values stand right against the next key: "y4:mute" is followed by "t" for true, and
  // "y6:volume" by "d0.25".
  auto record = readBack("oy4:mutety6:volumed0.25g", &printed);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(record->get("volume").asNumber(), 0.25);
  EXPECT_EQ(record->get("mute"), runtime::Dyn(true));
}

TEST_F(SharedObjectTest, AnUnreadableFileIsMovedAsideInTheLineThatIgnoresItAndTheNextFlushWritesBesideIt) {
  struct Case {
    const char* kind;
    std::string content;
    std::string why;
  };
  // Each "why" is only the start of the reason, and an empty one accepts any reason. The truncated
  // record announces 4 characters and has 2. The oversized one holds a complete record before its
  // spaces, so its size alone is what refuses it. The NUL case passes its length, 13, because a
  // plain literal would end at the first byte.
  const Case cases[] = {
      {"random bytes", testsupport::scrambledBytes(), "Invalid char "},
      {"a truncated record", "oy6:volumed0.5y4:mu", "Invalid string length"},
      {"over 64 KiB", "oy6:volumed0.5y4:mutefg" + std::string(64 * 1024, ' '), "larger than 64 KiB"},
      {"a string length past the end", "oy40:volumei1g", "Invalid string length"},
      {"a negative string length", "oy-5:volumeg", ""},
      {"no tag", "Q", "Invalid char Q at position 0"},
      {"a NUL first", std::string("\0oy6:volumezg", 13), "Invalid char \\x00 at position 0"},
      {"no record", "i5", "it does not hold a record"},
  };
  std::vector<std::string> setAside;  // each start's copy, under the next free name
  for (const Case& c : cases) {
    // Worked out before this turn's content is added to the list: the first turn expects
    // ".unreadable", the second ".unreadable.1", the third ".unreadable.2".
    const fs::path aside = file("slot.sol.unreadable" + (setAside.empty() ? "" : "." + std::to_string(setAside.size())));
    setAside.push_back(c.content);
    SharedObject::_resetStore();
    std::string printed;
    auto record = readBack(c.content, &printed);
    EXPECT_EQ(record->size(), 0u) << c.kind;
    // rfind from position 0 is a test for how the text begins. With the check of its end and the
    // count of line ends below, it shows that the reason and the new place stand in one line.
    EXPECT_EQ(printed.rfind("lumo.net: Saved data in " + file("slot.sol").string() + " ignored: " + c.why, 0), 0u)
        << c.kind << ": " << printed.substr(0, 200);
    const std::string tail = "; moved to " + aside.string() + "\n";
    EXPECT_TRUE(printed.ends_with(tail)) << c.kind << ": " << printed.substr(0, 200);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << c.kind;
    EXPECT_FALSE(fs::exists(file("slot.sol"))) << c.kind;
    EXPECT_EQ(read(aside), c.content) << c.kind;

    record->set("volume", 0.25);
    // getLocal returns the object whose record was just changed, so this flush writes that 0.25.
    // It succeeds because moving the damaged file away left its name free.
    EXPECT_EQ(SharedObject::getLocal("slot")->flush(), 0) << c.kind;
    EXPECT_EQ(read(file("slot.sol")), "oy6:volumed0.25g") << c.kind;
    EXPECT_EQ(read(aside), c.content) << c.kind;
  }
  EXPECT_EQ(read(file("slot.sol.unreadable")), setAside.front());  // the older copies are all kept
  // Later turns must not have replaced earlier copies, so all of them are compared again once the
  // last one is in place.
  for (size_t n = 1; n < setAside.size(); ++n) EXPECT_EQ(read(file("slot.sol.unreadable." + std::to_string(n))), setAside[n]);
}

// The name of the n-th copy set aside: ".unreadable", ".unreadable.1", ...
std::string asideSuffix(int n) { return ".unreadable" + (n == 0 ? std::string() : "." + std::to_string(n)); }

// Names are tried in order from ".unreadable" and the first free one is used, so a gap is filled
// before the end of the row is extended. What holds a name need not be a copy: a folder, a pipe or
// a dangling link is passed over too, and must still be there afterwards.
TEST_F(SharedObjectTest, AnUnreadableFileTakesTheFirstNameNoEarlierCopyHolds) {
  struct Case {
    const char* kind;
    int run;                         // the first names held by earlier copies
    std::vector<std::string> files;  // more names held by files
    std::vector<std::string> links;  // names held by dangling links set aside before
    std::string taken;
    std::vector<std::string> folders = {};  // names held by what is no copy of ours, passed over too
    std::vector<std::string> pipes = {};
  };
  const Case cases[] = {
      {"none set aside before", 0, {}, {}, ".unreadable"},
      {"one set aside before", 1, {}, {}, ".unreadable.1"},
      {"a gap left by a copy the player removed", 1, {".unreadable.2"}, {}, ".unreadable.1"},
      {"a link set aside before counts as a copy", 0, {".unreadable.1"}, {".unreadable"}, ".unreadable.2"},
      {"the last name", 99, {}, {}, ".unreadable.99"},
      {"a folder at the first name", 0, {}, {}, ".unreadable.1", {".unreadable"}},
      {"a folder and a pipe", 0, {}, {}, ".unreadable.2", {".unreadable"}, {".unreadable.1"}},
  };
  for (const Case& c : cases) {
    // Copies left by the turn before would hold names and shift the one expected here, so the
    // folder is emptied along with the store.
    for (const auto& entry : fs::directory_iterator(storage.folder())) fs::remove_all(entry.path());
    SharedObject::_resetStore();
    std::vector<std::string> held = c.files;
    for (int n = 0; n < c.run; ++n) held.push_back(asideSuffix(n));
    for (const std::string& name : held) write(file("slot.sol" + name), "older " + name);
    // The target does not exist, so a check that follows links would call this name free. It must
    // count as taken.
    for (const std::string& name : c.links) fs::create_symlink("nowhere", file("slot.sol" + name));
    for (const std::string& name : c.folders) write(file("slot.sol" + name + "/inside"), "kept");
    for (const std::string& name : c.pipes) ASSERT_EQ(::mkfifo(file("slot.sol" + name).c_str(), 0600), 0);
    std::string printed;
    // The text announces 6 characters and holds 4, which makes it damaged in the same way for each
    // case.
    readBack("oy6:volu", &printed);
    EXPECT_EQ(printed, "lumo.net: Saved data in " + file("slot.sol").string() +
                           " ignored: Invalid string length; moved to " + file("slot.sol" + c.taken).string() + "\n")
        << c.kind;
    EXPECT_EQ(read(file("slot.sol" + c.taken)), "oy6:volu") << c.kind;
    for (const std::string& name : held) EXPECT_EQ(read(file("slot.sol" + name)), "older " + name) << c.kind;
    for (const std::string& name : c.folders) EXPECT_EQ(read(file("slot.sol" + name + "/inside")), "kept") << c.kind;
    // Only the type is checked: opening a pipe that has no writer for reading would block the
    // test.
    for (const std::string& name : c.pipes) EXPECT_TRUE(fs::is_fifo(file("slot.sol" + name))) << c.kind;
  }
}

TEST_F(SharedObjectTest, WhenEveryNameForACopyIsTakenTheFileIsKeptAndNeverWrittenOver) {
  // Takes ".unreadable" and ".unreadable.1" up to ".unreadable.99", which are all the names a copy
  // may have.
  for (int n = 0; n < 100; ++n) write(file("slot.sol" + asideSuffix(n)), "older");
  std::string printed;
  auto record = readBack("oy6:volu", &printed);
  EXPECT_EQ(printed, "lumo.net: Saved data in " + file("slot.sol").string() +
                         " ignored: Invalid string length; it could not be moved aside (" +
                         file("slot.sol.unreadable").string() + " to " + file("slot.sol.unreadable.99").string() +
                         " are all taken), so nothing is saved over it in this run\n");
  record->set("volume", 0.5);
  // A damaged file that could not be moved is still the player's only copy, so the flush reports
  // failure rather than replace it, although the record has something to save.
  EXPECT_EQ(SharedObject::getLocal("slot")->flush(), 1);
  EXPECT_EQ(read(file("slot.sol")), "oy6:volu");
  EXPECT_FALSE(fs::exists(file("slot.sol.unreadable.100")));
}

// Two games started on one damaged file: the other game's start runs in this one's move, held
// between its check of the file and its rename.
TEST_F(SharedObjectTest, TwoGamesMovingOneDamagedFileAsideKeepEveryCopyAndReplaceNothing) {
  const std::string damaged = "oy6:volu";
  const std::string theirSave = "oy6:volumed0.25g";
  // Uses the very name this game has just found free, so the two starts compete for both the file
  // and its destination.
  const auto theirMove = [&] { fs::rename(file("slot.sol"), file("slot.sol.unreadable")); };
  struct Case {
    const char* kind;
    std::function<void()> otherGame;
    std::string said;                         // after "ignored: Invalid string length; "
    std::vector<std::pair<std::string, std::string>> files;  // every file in the folder after the start
    double volume;                            // what this game reads, -1 for nothing
  };
  const std::string movedFirst = "another game moved it first, so what is there now is read";
  // In the first two cases the damaged file is gone by the time of this game's move, so it reads
  // what is there now: a save of 0.25, or nothing. In the third the file is still there but the
  // chosen name is not free any more, so the copy has to go to ".unreadable.1" and leave "theirs"
  // alone.
  const Case cases[] = {
      {"it moves the file and saves its volume", [&] { theirMove(); write(file("slot.sol"), theirSave); }, movedFirst,
       {{"slot.sol", theirSave}, {"slot.sol.unreadable", damaged}}, 0.25},
      {"it moves the file and saves nothing yet", theirMove, movedFirst, {{"slot.sol.unreadable", damaged}}, -1},
      {"it puts a copy of its own at the free name", [&] { write(file("slot.sol.unreadable"), "theirs"); },
       "moved to " + file("slot.sol.unreadable.1").string(),
       {{"slot.sol.unreadable", "theirs"}, {"slot.sol.unreadable.1", damaged}}, -1},
  };
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(storage.folder())) fs::remove_all(entry.path());
    SharedObject::_resetStore();
    bool held = false;
    kiln::system::files::_holdBeforeMove([&] {
      // std::exchange returns the old flag and sets it, so the other game acts at the first move
      // only, even if this start tries another.
      if (!std::exchange(held, true)) c.otherGame();
    });
    std::string printed;
    auto record = readBack(damaged, &printed);
    // The hook refers to locals of this turn and would otherwise stay set for later moves, so it
    // is cleared before they go out of scope.
    kiln::system::files::_holdBeforeMove(nullptr);
    EXPECT_EQ(printed, "lumo.net: Saved data in " + file("slot.sol").string() + " ignored: Invalid string length; " +
                           c.said + "\n")
        << c.kind;
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& entry : fs::directory_iterator(storage.folder()))
      found.emplace_back(entry.path().filename().string(), read(entry.path()));
    std::sort(found.begin(), found.end());
    // Compares every name with its content, so a lost copy, a replaced one or a leftover private
    // name would each show.
    EXPECT_EQ(found, c.files) << c.kind;
    EXPECT_EQ(record->has("volume") ? record->get("volume").asNumber() : -1, c.volume) << c.kind;
  }
}

TEST_F(SharedObjectTest, AFileThatKeepsChangingBeforeItIsMovedIsKeptAndNeverWrittenOver) {
  int changes = 0;
  kiln::system::files::_holdBeforeMove([&] {  // a new damaged file in its place, each time, just before the rename
    // Written beside the file and renamed over it, so the one that was checked is no longer the
    // one in place. The added digit keeps it damaged: "volu1" has 5 of the 6 characters announced.
    write(file("replacement"), "oy6:volu" + std::to_string(++changes));
    fs::rename(file("replacement"), file("slot.sol"));
  });
  std::string printed;
  auto record = readBack("oy6:volu", &printed);
  kiln::system::files::_holdBeforeMove(nullptr);
  const std::string ignored = "lumo.net: Saved data in " + file("slot.sol").string() + " ignored: Invalid string length; ";
  // Three tries in all: the first two find a changed file and read again, the third gives up. That
  // is why the file ends as "oy6:volu3".
  EXPECT_EQ(printed, ignored + "another game moved it first, so what is there now is read\n" + ignored +
                         "another game moved it first, so what is there now is read\n" + ignored +
                         "it changed again before it could be moved aside, so nothing is saved over it in this run\n");
  record->set("volume", 0.5);
  EXPECT_EQ(SharedObject::getLocal("slot")->flush(), 1);
  EXPECT_EQ(read(file("slot.sol")), "oy6:volu3");
  EXPECT_EQ(std::distance(fs::directory_iterator(storage.folder()), fs::directory_iterator()), 1);
}

TEST_F(SharedObjectTest, AReadableFileIsNeverMoved) {
  // Covers the edges of what counts as readable: an empty file, a record with no fields, and a
  // full record with other text after its closing "g".
  for (const std::string& content : {std::string("oy4:mutety6:volumed0.25g"), std::string(""), std::string("og"),
                                     std::string("oy6:volumei1g trailing bytes are not read")}) {
    SharedObject::_resetStore();
    std::string printed;
    readBack(content, &printed);
    EXPECT_EQ(printed, "") << content;
    EXPECT_EQ(read(file("slot.sol")), content);
    EXPECT_FALSE(fs::exists(file("slot.sol.unreadable"))) << content;
  }
}

TEST_F(SharedObjectTest, AFileUnderTheLongestNameTakenIsMovedAsideEvenToTheLastCopysName) {
  const std::string name(255 - std::string(".sol.drop-0123456789abcdef").size(), 'n');
  const fs::path slot = file(name + ".sol");
  write(slot, "oy6:volu");
  write(fs::path(slot.string() + ".unreadable"), "older");
  // With the copy written above, this fills ".unreadable" to ".unreadable.98" and leaves ".99" as
  // the one free name.
  for (int n = 1; n < 99; ++n) write(fs::path(slot.string() + ".unreadable." + std::to_string(n)), "older");
  testsupport::WarningRecorder warnings;
  auto object = SharedObject::getLocal(name);
  // The longest copy name adds ".sol.unreadable.99", 18 bytes, to a name of 229 and fits with room
  // to spare. The move's private name is the tight one, at exactly 255.
  EXPECT_EQ(warnings.text(), "lumo.net: Saved data in " + slot.string() + " ignored: Invalid string length; moved to " +
                                 slot.string() + ".unreadable.99\n");
  object->get_data()->set("volume", 0.5);
  EXPECT_EQ(object->flush(), 0);
  EXPECT_EQ(read(slot), "oy6:volumed0.5g");
  EXPECT_EQ(read(slot.string() + ".unreadable.99"), "oy6:volu");
}

TEST_F(SharedObjectTest, AFolderInPlaceOfTheFileIsLeftWhereItIsAndNamed) {
  // Writing a file below it makes "slot.sol" itself a folder.
  write(file("slot.sol/inside"), "kept");
  testsupport::WarningRecorder warnings;
  auto object = SharedObject::getLocal("slot");
  EXPECT_EQ(warnings.text(), "lumo.net: Saved data in " + file("slot.sol").string() +
                                 " ignored: not a regular file; it could not be moved to " +
                                 file("slot.sol.unreadable").string() +
                                 " (only a file is moved), so nothing is saved over it in this run\n");
  object->get_data()->set("volume", 0.5);
  // Cleared so that the check after the flush and the exit sees only what those two print.
  warnings.clear();
  EXPECT_EQ(object->flush(), 1);
  SharedObject::flushAll(0);  // the exit too
  EXPECT_EQ(warnings.text(), "");  // the start said it
  EXPECT_EQ(read(file("slot.sol/inside")), "kept");
  EXPECT_EQ(namesInStorage(), std::vector<std::string>{"slot.sol"});
}

TEST_F(SharedObjectTest, AMissingOrEmptyFileGivesAnEmptyRecordSilently) {
  testsupport::WarningRecorder warnings;
  EXPECT_EQ(SharedObject::getLocal("missing")->get_data()->size(), 0u);
  write(file("empty.sol"), "");
  EXPECT_EQ(SharedObject::getLocal("empty")->get_data()->size(), 0u);
  EXPECT_EQ(warnings.text(), "");
}

TEST_F(SharedObjectTest, FlushWritesNothingForAnEmptyRecord) {
  auto object = SharedObject::getLocal("slot");
  // Reports success although no file appears: an empty record with no file before it has nothing
  // to save.
  EXPECT_EQ(object->flush(), 0);
  EXPECT_FALSE(fs::exists(object->filePath()));
  EXPECT_TRUE(fs::is_empty(storage.folder()));
}

TEST_F(SharedObjectTest, FlushReplacesTheFileAndMakesItsFolders) {
  auto object = SharedObject::getLocal("a/b", std::string("saves"));
  object->get_data()->set("mute", false);
  object->get_data()->set("volume", 0.5);
  EXPECT_EQ(object->flush(), 0);
  // "volume" comes first although "mute" was set first, so the order of the text is not the order
  // of the calls.
  EXPECT_EQ(read(file("saves/#a/b.sol")), "oy6:volumed0.5y4:mutefg");
  object->get_data()->set("volume", 1.0);
  EXPECT_EQ(object->flush(), 0);
  // The whole number 1.0 is saved in the integer form "i1", not as "d1".
  EXPECT_EQ(read(file("saves/#a/b.sol")), "oy6:volumei1y4:mutefg");
  EXPECT_EQ(namesInStorage(), std::vector<std::string>{"saves"});
  // One entry in the folder means that neither flush left its temporary file beside the save.
  EXPECT_EQ(std::distance(fs::directory_iterator(file("saves/#a")), fs::directory_iterator()), 1);
}

// A flush of the text the file still holds, as this object read or wrote it, writes nothing: an
// exit as the display is lost waits for no disk then. A change is written, and so is the record
// once the file it was written to is gone.
TEST_F(SharedObjectTest, AFlushOfWhatTheFileHoldsWritesNothingAndAChangeOrAFileGoneIsWritten) {
  write(file("slot.sol"), "oy6:volumed0.5y4:mutefg");
  auto object = SharedObject::getLocal("slot");
  // A flush that writes puts a new file in place of the old one, so the inode number changes even
  // when the text would not. An unchanged number therefore means nothing was written.
  const ino_t first = inodeOf(file("slot.sol"));
  EXPECT_EQ(object->flush(), 0);
  EXPECT_EQ(inodeOf(file("slot.sol")), first) << "the record read was written again";
  object->get_data()->set("volume", 1.0);
  EXPECT_EQ(object->flush(), 0);
  const ino_t written = inodeOf(file("slot.sol"));
  EXPECT_NE(written, first);
  EXPECT_EQ(object->flush(), 0);
  EXPECT_EQ(inodeOf(file("slot.sol")), written) << "the record written was written again";
  // The record has not changed since the last flush, so comparing text alone would skip this write
  // and leave the player without a save.
  fs::remove(file("slot.sol"));
  EXPECT_EQ(object->flush(), 0);
  EXPECT_EQ(read(file("slot.sol")), "oy6:volumei1y4:mutefg");
}

// Whatever another program did to the file since this object last read or wrote it, a flush that
// reports success, or the exit's, leaves the record's text in it.
TEST_F(SharedObjectTest, AFlushLeavesTheRecordInTheFileWhateverAnotherProgramDidToItMeanwhile) {
  const fs::path slot = file("slot.sol");
  struct History {
    const char* kind;
    std::string text;  // the record's at the end
    // Each history calls change at its own point, between the object's last contact with the file
    // and the final flush. The text is what the record holds at the end.
    std::function<void(SharedObject&, const std::function<void()>& change)> run;
  };
  const History histories[] = {
      {"as read at start", "oy6:volumed0.5y4:mutefg", [](SharedObject&, const std::function<void()>& change) { change(); }},
      {"as written by a flush", "oy6:volumed0.25y4:mutefg",
       [](SharedObject& object, const std::function<void()>& change) {
         object.get_data()->set("volume", 0.25);
         ASSERT_EQ(object.flush(), 0);
         change();
       }},
      {"cleared and set back", "oy6:volumed0.5y4:mutefg",
       [](SharedObject& object, const std::function<void()>& change) {
         // The record is emptied, flushed and then set back to the text first read from the file.
         // A flush that still trusted that first reading would take the save as already done.
         object.get_data()->remove("volume");
         object.get_data()->remove("mute");
         ASSERT_EQ(object.flush(), 0);
         change();
         object.get_data()->set("volume", 0.5);
         object.get_data()->set("mute", false);
       }},
  };
  for (const bool atExit : {false, true})
    for (const History& history : histories)
      for (const test_support::ChangeBehind& writer : test_support::changesBehind(slot)) {
        // Names the combination in any failure, since the same checks run for every history,
        // writer and way of saving.
        SCOPED_TRACE(std::string(history.kind) + ", then " + writer.kind + (atExit ? ", at exit" : ""));
        SharedObject::_resetStore();
        // The store is reset and the file rewritten before getLocal, so each combination starts
        // from the same text whatever the last writer left.
        write(slot, "oy6:volumed0.5y4:mutefg");
        auto object = SharedObject::getLocal("slot");
        history.run(*object, writer.change);
        if (atExit) SharedObject::flushAll(0);
        else EXPECT_EQ(object->flush(), 0);
        EXPECT_EQ(read(slot), history.text);
        EXPECT_EQ(namesInStorage(), std::vector<std::string>{"slot.sol"});
      }
}

// A folder that cannot be synced may lose the save's new name in a crash: the flush says so once
// as a failure, and every flush writes again until one is synced.
TEST_F(SharedObjectTest, AFolderThatCannotBeSyncedIsSaidOnceAndEveryFlushWritesAgainUntilItIs) {
  auto object = SharedObject::getLocal("slot");
  object->get_data()->set("volume", 0.5);
  testsupport::WarningRecorder warnings;
  {
    test_support::FolderSyncs failing(EIO);
    EXPECT_EQ(object->flush(), 1);
    // Taken between two failing flushes: the file is in place although the flush returned 1, and
    // the second flush must replace it again.
    const ino_t first = inodeOf(file("slot.sol"));
    EXPECT_EQ(object->flush(), 1);
    EXPECT_NE(inodeOf(file("slot.sol")), first) << "not tried again";
  }
  EXPECT_EQ(warnings.text(), "lumo.net: Saved data may not be on disk: cannot sync the folder of " +
                                 file("slot.sol").string() + ": " + std::strerror(EIO) + "\n");
  const ino_t unsynced = inodeOf(file("slot.sol"));
  // The syncs work again once the helper's scope has ended. The text is the same as in the file,
  // but a save whose folder was not synced does not count as done, so this flush writes it once
  // more and the next one does not.
  EXPECT_EQ(object->flush(), 0);
  const ino_t synced = inodeOf(file("slot.sol"));
  EXPECT_NE(synced, unsynced) << "not tried again";
  EXPECT_EQ(object->flush(), 0);
  EXPECT_EQ(inodeOf(file("slot.sol")), synced);
  EXPECT_EQ(read(file("slot.sol")), "oy6:volumed0.5g");
}

// What is noted as written is the file this flush wrote, not another game's save renamed over it
// before the folder was synced, though that one holds the same text: the next flush writes again.
TEST_F(SharedObjectTest, ASaveRenamedOverThisOnesBeforeItsFolderIsSyncedIsNotTakenForIt) {
  auto object = SharedObject::getLocal("slot");
  object->get_data()->set("volume", 0.5);
  {
    // The callback runs while the flush syncs the folder, after its own file got its name, and
    // puts a different file with equal text there.
    test_support::FolderSyncs another(0, [this] {
      write(file("other"), "oy6:volumed0.5g");
      fs::rename(file("other"), file("slot.sol"));
    });
    EXPECT_EQ(object->flush(), 0);
  }
  const ino_t others = inodeOf(file("slot.sol"));
  // Only the identity of the file can tell the two apart here, as the text is equal. The inode
  // must change again, which shows that the flush did not accept the other file as its own.
  EXPECT_EQ(object->flush(), 0);
  EXPECT_NE(inodeOf(file("slot.sol")), others) << "another game's save taken for this one's";
  EXPECT_EQ(read(file("slot.sol")), "oy6:volumed0.5g");
}

TEST_F(SharedObjectTest, AFailedWriteReportsPendingAndKeepsTheOldFile) {
  write(file("slot.sol"), "oy6:volumezg");
  auto object = SharedObject::getLocal("slot");
  object->get_data()->set("volume", 0.5);
  testsupport::WarningRecorder warnings;
  {
    // Lasts to the end of this block, so the flush after it has room again and can succeed with
    // the record kept in memory.
    testsupport::NoRoomToWrite full;  // the temporary file cannot be written
    EXPECT_EQ(object->flush(), 1);
  }
  EXPECT_EQ(warnings.text(), "lumo.net: Saved data not written: cannot write a temporary file for " +
                                 file("slot.sol").string() + ": " +
                                 std::make_error_code(std::errc::file_too_large).message() + "\n");
  EXPECT_EQ(read(file("slot.sol")), "oy6:volumezg");
  EXPECT_EQ(namesInStorage(), std::vector<std::string>{"slot.sol"});  // no half-written temporary left
  EXPECT_EQ(object->get_data()->get("volume").asNumber(), 0.5);  // kept for the next try

  EXPECT_EQ(object->flush(), 0);
  EXPECT_EQ(read(file("slot.sol")), "oy6:volumed0.5g");
}

TEST_F(SharedObjectTest, EachDistinctFailureOfAFlushIsSaidOnceForTheRunAndEveryFlushStillTries) {
  const fs::path saves = file("saves");
  // Held in an optional so that the steps can switch the lack of room on and off across calls
  // instead of by scope.
  std::optional<testsupport::NoRoomToWrite> full;
  const auto blockTheTemporary = [&] {
    full.reset();
    fs::remove_all(saves);
    full.emplace();
  };
  const auto putAFileForTheFolder = [&] {
    // Room has to be given back first, or the file that blocks the folder could not be written
    // either.
    full.reset();
    fs::remove_all(saves);
    write(saves, "a file");
  };
  std::shared_ptr<SharedObject> object;
  // The reset is what begins a new run: it forgets which failures were said, so the same one is
  // printed again.
  const auto startARun = [&] {
    SharedObject::_resetStore();
    object = SharedObject::getLocal("slot", std::string("saves"));
    object->get_data()->set("volume", 0.5);
  };
  const std::string cannotWrite = "lumo.net: Saved data not written: cannot write a temporary file for " +
                                  (saves / "slot.sol").string() + ": " +
                                  std::make_error_code(std::errc::file_too_large).message() + "\n";
  const std::string cannotMake = "lumo.net: Saved data not written: cannot make " + saves.string() + ": " +
                                 std::make_error_code(std::errc::not_a_directory).message() + "\n";
  struct Step {
    const char* kind;
    std::function<void()> block;
    std::string said;
  };
  // The order matters. The first three steps share one run, so the third stays silent because the
  // first has already said that failure, and the fourth prints it again after a reset.
  const Step steps[] = {
      {"a folder where the temporary goes", [&] { startARun(); blockTheTemporary(); }, cannotWrite},
      {"a second, different failure", putAFileForTheFolder, cannotMake},
      {"the first failure again", blockTheTemporary, ""},
      {"the first failure in a new run", [&] { startARun(); blockTheTemporary(); }, cannotWrite},
  };
  for (const Step& step : steps) {
    step.block();
    testsupport::WarningRecorder warnings;
    for (int change = 0; change < 4; ++change) EXPECT_EQ(object->flush(), 1) << step.kind;  // four volume changes
    SharedObject::flushAll(0);  // and the exit
    EXPECT_EQ(warnings.text(), step.said) << step.kind;
  }
  // Clears both kinds of obstacle, so the flush has to make the folder again and write the object
  // bound in the last step.
  full.reset();
  fs::remove_all(saves);  // the next change is still tried, and written
  EXPECT_EQ(object->flush(), 0);
  EXPECT_EQ(read(saves / "slot.sol"), "oy6:volumed0.5g");
}

TEST_F(SharedObjectTest, AValueWithNoSavedFormFailsOnlyItsOwnFlushAndIsDropped) {
  // A bare object class stands for any value the saved text has no form for.
  class Plain : public runtime::Object {};
  write(file("slot.sol"), "oy6:volumezg");
  auto object = SharedObject::getLocal("slot");
  auto data = object->get_data();
  data->set("volume", 0.5);
  data->set("player", Dyn(std::static_pointer_cast<runtime::Object>(runtime::make<Plain>())));
  auto listed = Dyn::array();
  // The function sits inside an array, and the whole "hooks" field is dropped for it, not just the
  // element.
  listed.asArray()->push(runtime::DynFunction([](const std::vector<Dyn>&) { return Dyn(); }));
  data->set("hooks", listed);
  data->set("mute", true);
  testsupport::WarningRecorder warnings;
  EXPECT_EQ(object->flush(), 1);
  EXPECT_EQ(warnings.text(), "lumo.net: Saved data for " + file("slot.sol").string() +
                                 " not written: no saved form for \"player\", \"hooks\", dropped from the record\n");
  EXPECT_EQ(read(file("slot.sol")), "oy6:volumezg");
  EXPECT_EQ(namesInStorage(), std::vector<std::string>{"slot.sol"});
  EXPECT_FALSE(data->has("player") || data->has("hooks"));
  warnings.clear();
  // The failed flush wrote nothing but took the two bad fields out of the record, so the same
  // object can be saved on the next try.
  EXPECT_EQ(object->flush(), 0);  // the rest, the player's volume included, is written
  EXPECT_EQ(warnings.text(), "");
  EXPECT_EQ(read(file("slot.sol")), "oy6:volumed0.5y4:mutetg");
}

TEST_F(SharedObjectTest, ArraysOfPlainValuesAreSavedBesideTheVolumeAndReadBack) {
  auto object = SharedObject::getLocal("slot");
  auto settings = Dyn::array();
  // Pushes true, false, true, which is the "tft" in the saved text.
  for (int i = 0; i < 3; ++i) settings.asArray()->push(i != 1);
  auto nested = Dyn::array();
  nested.asArray()->push("é");
  nested.asArray()->push(1.5);
  settings.asArray()->push(nested);
  object->get_data()->set("windowSettings", settings);
  object->get_data()->set("volume", 0.25);
  EXPECT_EQ(object->flush(), 0);
  // The inner array is "ay6:%C3%A9d1.5h". The accented letter is two bytes, saved as six
  // characters of percent escapes, and the length 6 counts those escapes, not the letter. The
  // second "h" closes the outer array and "g" the record.
  EXPECT_EQ(read(file("slot.sol")), "oy6:volumed0.25y14:windowSettingsatftay6:%C3%A9d1.5hhg");
  SharedObject::_resetStore();
  auto back = SharedObject::getLocal("slot")->get_data();
  EXPECT_EQ(back->get("volume").asNumber(), 0.25);
  auto list = back->get("windowSettings").asArray();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->length(), 4);
  EXPECT_EQ(list->get(1), Dyn(false));
  EXPECT_EQ(list->get(3).asArray()->get(0).asString(), "é");
  EXPECT_EQ(list->get(3).asArray()->get(1).asNumber(), 1.5);
}

TEST_F(SharedObjectTest, AStartRemovesTheTemporaryFilesOfKilledFlushes) {
  const std::string killed = ".sol.tmp-0123456789abcdef";  // what a flush killed halfway leaves
  write(file("slot.sol"), "oy6:volumezg");
  write(file("slot" + killed), "oy6:volu");
  fs::create_symlink("nowhere", file("link" + killed));
  fs::create_directories(file("folder" + killed));  // not ours to remove
  EXPECT_EQ(SharedObject::getLocal("slot")->get_data()->get("volume"), Dyn(int32_t{0}));
  EXPECT_FALSE(fs::exists(file("slot" + killed)));
  auto linked = SharedObject::getLocal("link");
  // is_symlink looks at the link itself. fs::exists would be false even if the link were still
  // there, because its target is missing.
  EXPECT_FALSE(fs::is_symlink(file("link" + killed)));
  SharedObject::getLocal("folder");
  EXPECT_TRUE(fs::is_directory(file("folder" + killed)));
  fs::create_symlink("nowhere", file("link" + killed));  // one left after the start: the flush removes it
  linked->get_data()->set("volume", 1.0);
  EXPECT_EQ(linked->flush(), 0);
  EXPECT_EQ(read(file("link.sol")), "oy6:volumei1g");
  // If the flush had opened a leftover link as its temporary, the save would have gone through it
  // and created "nowhere".
  EXPECT_FALSE(fs::exists(file("nowhere")));
  EXPECT_FALSE(fs::is_symlink(file("link" + killed)));
}

TEST_F(SharedObjectTest, TheApplicationsExitFlushesEveryObject) {
  auto application = runtime::make<kiln::app::Application>();
  auto first = SharedObject::getLocal("first");
  auto second = SharedObject::getLocal("second");
  auto untouched = SharedObject::getLocal("untouched");
  // Three objects are bound by now, so a listener added for each would make this 3.
  EXPECT_EQ(application->onExit.size(), 1u);  // one listener for the whole store
  first->get_data()->set("volume", 0.25);
  second->get_data()->set("mute", true);
  application->onExit.dispatch(0);
  EXPECT_EQ(read(file("first.sol")), "oy6:volumed0.25g");
  EXPECT_EQ(read(file("second.sol")), "oy4:mutetg");
  // An object whose record stayed empty leaves no file at the exit, just as with a flush of its
  // own.
  EXPECT_FALSE(fs::exists(file("untouched.sol")));
}

} // namespace
