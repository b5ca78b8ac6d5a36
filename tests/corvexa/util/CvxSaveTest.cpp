/*
 * Checks how settings reach a file and come back, first with one save slot, then with the whole
 * game. Binding a name takes a record from the store, which reads the file; the game sets volume
 * and mute from that record at start and writes them back once the volume overlay has hidden.
 * Files that cannot be read are moved aside and kept, and storage folders that cannot be used turn
 * saving off with a single warning. Files and folders must be prepared before the bind or start
 * that reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "corvexa/system/ui/CvxSoundTray.h"
#include "corvexa/util/CvxSave.h"
#include "corvexa/util/CvxSaveStatus.h"
#include "corvexa/support/GameHarness.h"
#include "kiln/system/System.h"
#include "lumo/net/SharedObject.h"
#include "platform/support/TemporaryStorage.h"
#include "runtime/Make.h"
#include "support/NoRoomToWrite.h"
#include "support/ScrambledBytes.h"
#include "support/WarningRecorder.h"

namespace {

namespace fs = std::filesystem;
using corvexa::CvxG;
using corvexa::util::CvxSave;
using corvexa::util::CvxSaveStatus;

void write(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

std::string read(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, so tests for a missing file ask the
  // file system instead.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Storage is declared before the slot, so it is set up first and goes away last. Callback results
// are collected in a list, so that no call at all can be told from a call with false.
struct CvxSaveTest : testing::Test {
  test_support::TemporaryStorage storage;
  std::shared_ptr<CvxSave> save = runtime::make<CvxSave>();
  std::vector<bool> reported;
  CvxSave::OnComplete report = [this](bool done) { reported.push_back(done); };
};

TEST_F(CvxSaveTest, AnUnboundSlotHoldsNothingAndDoesNotFlush) {
  EXPECT_EQ(save->data, nullptr);
  EXPECT_FALSE(save->name || save->path);
  EXPECT_FALSE(save->checkBinding());
  // Without a binding there is nothing to write: false comes as the return value only, while a
  // failed write also reports false to the callback.
  EXPECT_FALSE(save->flush(0, report));
  EXPECT_TRUE(reported.empty());
}

TEST_F(CvxSaveTest, BindingReadsTheFileAndFlushWritesVolumeBeforeMute) {
  write(storage.folder() / "corvexa.sol", "oy4:mutety6:volumed0.25g");
  ASSERT_TRUE(save->bind("corvexa"));
  EXPECT_TRUE(save->checkBinding());
  EXPECT_EQ(save->name, "corvexa");
  EXPECT_FALSE(save->path);
  EXPECT_EQ(save->data->get("volume").asNumber(), 0.25);
  EXPECT_EQ(save->data->get("mute"), runtime::Dyn(true));
  EXPECT_TRUE(save->flush(0, report));
  EXPECT_EQ(reported, std::vector<bool>{true});
  // The same values as were read, but not in the order of the file, which had mute first.
  EXPECT_EQ(read(storage.folder() / "corvexa.sol"), "oy6:volumed0.25y4:mutetg");
}

TEST_F(CvxSaveTest, ARefusedNameLeavesTheSlotUnbound) {
  // The space in the name gets it refused. The same slot can still be bound afterwards, and a
  // slash in a name becomes a folder with # before it.
  EXPECT_FALSE(save->bind("my save"));
  EXPECT_FALSE(save->checkBinding());
  EXPECT_EQ(save->data, nullptr);
  EXPECT_FALSE(save->name);
  ASSERT_TRUE(save->bind("a/b"));
  save->data->set("volume", 1.0);
  EXPECT_TRUE(save->flush());
  EXPECT_EQ(read(storage.folder() / "#a" / "b.sol"), "oy6:volumei1g");
}

// An empty record has nothing to lose, so it counts as saved and no file appears.
TEST_F(CvxSaveTest, AnEmptyRecordFlushesAsSuccessWithoutAFile) {
  ASSERT_TRUE(save->bind("corvexa"));
  EXPECT_TRUE(save->flush(0, report));
  EXPECT_EQ(reported, std::vector<bool>{true});
  EXPECT_TRUE(fs::is_empty(storage.folder()));
}

TEST_F(CvxSaveTest, AnUnwritableFileReportsFalseAndKeepsTheRecord) {
  ASSERT_TRUE(save->bind("corvexa"));
  save->data->set("volume", 0.5);
  testsupport::WarningRecorder warnings;
  // From here to the end of the test a write finds no room; the flush must report that once, leave
  // no partial file and keep the value in memory.
  testsupport::NoRoomToWrite full;
  EXPECT_FALSE(save->flush(0, report));
  EXPECT_EQ(reported, std::vector<bool>{false});
  EXPECT_EQ(save->data->get("volume").asNumber(), 0.5);
  EXPECT_FALSE(fs::exists(storage.folder() / "corvexa.sol"));
}

TEST_F(CvxSaveTest, DestroyDropsOnlyTheSlotsReferences) {
  ASSERT_TRUE(save->bind("corvexa"));
  // Holding the record here keeps its address from being reused, so the comparison after binding
  // again proves it is the same record and not a new one.
  std::shared_ptr<runtime::DynRecord> record = save->data;
  record->set("mute", false);
  save->flush(0, report);
  save->destroy();
  EXPECT_FALSE(save->checkBinding());
  EXPECT_EQ(save->data, nullptr);
  EXPECT_FALSE(save->flush(0, report));
  EXPECT_EQ(reported.size(), 1u);  // the dropped callback is not called again
  ASSERT_TRUE(save->bind("corvexa"));
  EXPECT_EQ(save->data, record);  // the store kept it
}

TEST(CvxSaveStatus, NamesItsValues) {
  EXPECT_EQ(corvexa::util::toString(CvxSaveStatus::SUCCESS), "CvxSaveStatus.SUCCESS");
  EXPECT_EQ(corvexa::util::toString(CvxSaveStatus::PENDING), "CvxSaveStatus.PENDING");
  EXPECT_EQ(corvexa::util::toString(CvxSaveStatus::ERROR), "CvxSaveStatus.ERROR");
  EXPECT_EQ(static_cast<int>(CvxSaveStatus::ERROR), 2);
}

TEST(CvxSaveInTheEngine, StartUpReadsTheSettingsAndTheHiddenOverlayWritesThem) {
  corvexa::test::GameHarness harness;
  const fs::path file = harness.storage.folder() / "corvexa.sol";
  write(file, "oy4:mutety6:volumed0.25g");
  harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  ASSERT_TRUE(CvxG::save->checkBinding());
  EXPECT_EQ(CvxG::save->name, "corvexa");
  EXPECT_EQ(CvxG::sound->get_volume(), 0.25);
  EXPECT_TRUE(CvxG::sound->muted);

  CvxG::sound->changeVolume(0.5);  // what the volume-up key does: unmutes, shows the overlay
  EXPECT_EQ(read(file), "oy4:mutety6:volumed0.25g");  // nothing written while it shows
  // The overlay hides after some updates. The limit of 200 keeps a stuck overlay from hanging the
  // test; the assertion after the loop fails instead.
  for (int i = 0; i < 200 && harness.game->soundTray->active; i++) harness.game->soundTray->update(16);
  ASSERT_FALSE(harness.game->soundTray->active);
  // 0.25 + 0.5 = 0.75, and the change of volume has cleared mute.
  EXPECT_EQ(read(file), "oy6:volumed0.75y4:mutefg");
}

TEST(CvxSaveInTheEngine, ARunWithoutVolumeChangesLeavesNoFileEvenAtExit) {
  corvexa::test::GameHarness harness;
  harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  ASSERT_TRUE(CvxG::save->checkBinding());
  // Does what the exit does: the record is still empty, so flushing all records must not make a
  // file.
  lumo::net::SharedObject::flushAll(0);
  EXPECT_TRUE(fs::is_empty(harness.storage.folder()));
}

TEST(CvxSaveInTheEngine, AMalformedFileGivesTheDefaultSettings) {
  corvexa::test::GameHarness harness;
  // The key claims 40 characters where 9 are left, so the read fails and the record starts empty,
  // which gives volume 1 and no mute.
  write(harness.storage.folder() / "corvexa.sol", "oy40:volumei1g");
  testsupport::WarningRecorder warnings;
  harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  EXPECT_NE(warnings.text(), "");
  EXPECT_EQ(CvxG::sound->get_volume(), 1.0);
  EXPECT_FALSE(CvxG::sound->muted);
  EXPECT_EQ(CvxG::save->data->size(), 0u);
}

// The lines of one area among what the start printed.
std::vector<std::string> linesOf(const testsupport::WarningRecorder& warnings, const std::string& area) {
  std::vector<std::string> out;
  // The colon and space are part of the match, so an area whose name only begins the same is left
  // out.
  for (const std::string& line : warnings.lines())
    if (line.starts_with(area + ": ")) out.push_back(line);
  return out;
}

TEST(CvxSaveInTheEngine, AnUnreadableFileIsMovedAsideAtStartAndTheFirstVolumeChangeIsSavedBesideIt) {
  struct Case {
    const char* kind;
    std::string content;
    const char* why;
    bool olderAside;  // a .unreadable of an earlier start is there: kept, this one goes beside it
  };
  // The truncated record promises 4 characters and has 2. The third content starts with a valid
  // record, so that its size is what gets it refused: 24 + 70000 bytes against 65536.
  const Case cases[] = {
      {"random bytes", testsupport::scrambledBytes(), "Invalid char ", false},
      {"a truncated record", "oy6:volumed0.25y4:mu", "Invalid string length", true},
      {"over 64 KiB", "oy6:volumed0.25y4:mutetg" + std::string(70000, 'g'), "larger than 64 KiB", false},
  };
  for (const Case& c : cases) {
    corvexa::test::GameHarness harness;
    const fs::path file = harness.storage.folder() / "corvexa.sol";
    const fs::path older = harness.storage.folder() / "corvexa.sol.unreadable";
    // With .unreadable taken, a number is added to the name, so the older file is not overwritten.
    const fs::path aside = c.olderAside ? harness.storage.folder() / "corvexa.sol.unreadable.1" : older;
    write(file, c.content);
    if (c.olderAside) write(older, "an older unreadable file");
    testsupport::WarningRecorder warnings;
    harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
    const auto lines = linesOf(warnings, "lumo.net");
    ASSERT_EQ(lines.size(), 1u) << c.kind << ": " << warnings.text().substr(0, 300);
    EXPECT_TRUE(lines[0].starts_with("lumo.net: Saved data in " + file.string() + " ignored: " + c.why)) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("; moved to " + aside.string())) << lines[0];
    EXPECT_EQ(CvxG::sound->get_volume(), 1.0) << c.kind;

    CvxG::sound->changeVolume(-0.5);  // the volume-down key, as far as the save goes
    for (int i = 0; i < 200 && harness.game->soundTray->active; i++) harness.game->soundTray->update(16);
    EXPECT_EQ(read(file), "oy6:volumed0.5y4:mutefg") << c.kind;
    EXPECT_EQ(read(aside), c.content) << c.kind;
    lumo::net::SharedObject::flushAll(0);  // the exit
    EXPECT_EQ(read(aside), c.content) << c.kind;
    EXPECT_EQ(linesOf(warnings, "lumo.net").size(), 1u) << c.kind;
    if (c.olderAside) {
      EXPECT_EQ(read(older), "an older unreadable file");
    }
  }
}

TEST(CvxSaveInTheEngine, AReadableFileIsNeverMovedAside) {
  corvexa::test::GameHarness harness;
  const fs::path file = harness.storage.folder() / "corvexa.sol";
  write(file, "oy6:volumed0.25y4:mutefg");
  testsupport::WarningRecorder warnings;
  harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  EXPECT_EQ(linesOf(warnings, "lumo.net"), std::vector<std::string>{});
  CvxG::sound->changeVolume(0.25);
  // Writes at once, without waiting for the overlay to hide; 0.25 + 0.25 = 0.5.
  CvxG::sound->saveChoice();
  EXPECT_EQ(read(file), "oy6:volumed0.5y4:mutefg");
  EXPECT_FALSE(fs::exists(harness.storage.folder() / "corvexa.sol.unreadable"));
}

TEST(CvxSaveInTheEngine, AStorageFolderThatIsAFileTurnsSavingOffInOneLineForTheWholeRun) {
  corvexa::test::GameHarness harness;
  const fs::path notAFolder = harness.storage.folder() / "saves";
  write(notAFolder, "a file");
  kiln::system::System::setStorageDirectory(notAFolder.string());  // the harness's storage puts it back
  // The folder changes after the harness has set up its own, so the store is reset before the
  // start and begins anew with this folder.
  lumo::net::SharedObject::_resetStore();
  testsupport::WarningRecorder warnings;
  harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  EXPECT_TRUE(CvxG::save->checkBinding());  // the settings live in memory for the run
  // Three changes, three failed flushes and the exit must not add a second warning.
  for (int change = 0; change < 3; ++change) {
    CvxG::sound->changeVolume(-0.1);
    EXPECT_FALSE(CvxG::save->flush());
  }
  lumo::net::SharedObject::flushAll(0);
  EXPECT_EQ(linesOf(warnings, "lumo.net"),
            std::vector<std::string>{"lumo.net: Saved data off for this run: the storage folder " + notAFolder.string() +
                                     "/ cannot be used: it is a file"});
  EXPECT_EQ(read(notAFolder), "a file");
}

TEST(CvxSaveInTheEngine, AStorageFolderWithAPartOver255BytesTurnsSavingOffInOneLine) {
  corvexa::test::GameHarness harness;
  const fs::path tooLong = harness.storage.folder() / std::string(256, 's');
  kiln::system::System::setStorageDirectory(tooLong.string());
  lumo::net::SharedObject::_resetStore();
  testsupport::WarningRecorder warnings;
  harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  CvxG::sound->changeVolume(-0.1);
  EXPECT_FALSE(CvxG::save->flush());
  EXPECT_FALSE(CvxG::save->flush());
  EXPECT_EQ(linesOf(warnings, "lumo.net"),
            std::vector<std::string>{"lumo.net: Saved data off for this run: the storage folder " + tooLong.string() +
                                     "/ cannot be used: a part of its path is over 255 bytes"});
}

TEST(CvxSaveInTheEngine, AStorageFolderTooLongForTheSaveFileTurnsSavingOffInOneLine) {
  corvexa::test::GameHarness harness;
  // Parts of 200 bytes, slash included, are added until at least 3895 is reached, then one more
  // part fills up to 4094. From 95 bytes that is 19 parts, then a slash and 198 letters. The added
  // parts stay under 255 bytes, so the full length is what fails: 4094 + 12 for the slash and file
  // name gives 4106, over 4095.
  std::string folder = harness.storage.folder().string();  // within 4095 bytes, but not with "/corvexa.sol"
  while (folder.size() < 4095 - 200) folder += "/" + std::string(199, 'd');
  folder += "/" + std::string(4094 - folder.size() - 1, 'e');
  ASSERT_EQ(folder.size(), 4094u);
  kiln::system::System::setStorageDirectory(folder);
  lumo::net::SharedObject::_resetStore();
  testsupport::WarningRecorder warnings;
  harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  // Unlike with a folder that is a file, the slot is not even bound here.
  EXPECT_FALSE(CvxG::save->checkBinding());
  EXPECT_EQ(linesOf(warnings, "lumo.net"),
            std::vector<std::string>{"lumo.net: Saved data for \"corvexa\" off: its file " + folder +
                                     "/corvexa.sol cannot be made: its path is over 4095 bytes"});
}

} // namespace
