// Where the storage folder is: a relative OZMIRA_STORAGE_DIR names a folder from where the
// player started the game, not from the program's folder, which main changes to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "kiln/system/System.h"
#include "lumo/net/SharedObject.h"
#include "platform/support/TemporaryStorage.h"
#include "support/WarningRecorder.h"

namespace {

using kiln::system::System;

// Only joins the two texts, without tidying: "..", "." and a closing slash stay as given, and a
// start that already ends in a slash gets no second one. An absolute folder needs no start, so it
// comes through even when the start is unknown.
TEST(StorageDirectory, ARelativeFolderIsTakenFromTheStartingFolder) {
  EXPECT_EQ(System::resolveFromStart("saves", std::string("/home/player/games")), "/home/player/games/saves");
  EXPECT_EQ(System::resolveFromStart("saves/slot/", std::string("/start/")), "/start/saves/slot/");
  EXPECT_EQ(System::resolveFromStart("../up/./x", std::string("/start")), "/start/../up/./x");
  EXPECT_EQ(System::resolveFromStart("/absolute/saves", std::string("/start")), "/absolute/saves");
  EXPECT_EQ(System::resolveFromStart("saves", std::nullopt), "saves");   // never noted: as given
  EXPECT_EQ(System::resolveFromStart("saves", std::string()), std::nullopt);  // the start is unknown
  EXPECT_EQ(System::resolveFromStart("/absolute", std::string()), "/absolute");
}

// OZMIRA_STORAGE_DIR set for a test, and the store's folder, the starting folder and the variable
// as they were afterwards.
class StorageVariable : public testing::Test {
protected:
  // The member `storage` is built before this body runs and destroyed after the destructor's body,
  // so its own restoring comes last.
  StorageVariable() {
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    if (const char* given = std::getenv("OZMIRA_STORAGE_DIR")) before_ = given;
    System::setStorageDirectory(std::nullopt);  // the variable, not the run's folder; put back by `storage`
  }
  ~StorageVariable() override {
    // A variable that was not set has to be removed again, since setting it to an empty text would
    // not be the same state.
    if (before_) ::setenv("OZMIRA_STORAGE_DIR", before_->c_str(), 1);
    else ::unsetenv("OZMIRA_STORAGE_DIR");
    System::setStartingDirectory(std::nullopt);
  }
  static void set(const std::string& value) { ::setenv("OZMIRA_STORAGE_DIR", value.c_str(), 1); }

  test_support::TemporaryStorage storage;

private:
  std::optional<std::string> before_;
};

TEST_F(StorageVariable, ARelativeVariableComesFromTheNotedStartingFolder) {
  set("saves/ozmira");
  System::setStartingDirectory("/home/player/games");
  // The variable names the whole folder: neither of the two names passed in is added to it, and
  // the result ends in a slash.
  EXPECT_EQ(System::storageDirectory("Nuvrel", "Ozmira"), "/home/player/games/saves/ozmira/");
  set("/elsewhere/saves");
  // The noted start is still set here and must not affect an absolute folder.
  EXPECT_EQ(System::storageDirectory("Nuvrel", "Ozmira"), "/elsewhere/saves/");
}

TEST_F(StorageVariable, TheFolderIsShownTidyInEveryLineThatNamesASavedFile) {
  for (const char* given : {"./saves", "saves/.", "./saves/./"}) {
    set(given);
    System::setStartingDirectory(storage.folder().string());
    // Unlike resolveFromStart, this drops the "." parts: "./saves/./" ends up as "saves/" under
    // the start.
    EXPECT_EQ(System::storageDirectory("Nuvrel", "Ozmira"), (storage.folder() / "saves").string() + "/") << given;
  }
  const std::filesystem::path saves = storage.folder() / "saves";
  std::filesystem::create_directories(saves);
  // A save cut off in the middle of a string: the length says 6 and only 4 characters follow,
  // which gives the "Invalid string length" below.
  std::ofstream(saves / "corvexa.sol", std::ios::binary) << "oy6:volu";
  lumo::net::SharedObject::_resetStore();
  testsupport::WarningRecorder warnings;
  lumo::net::SharedObject::getLocal("corvexa");
  // The variable still holds "./saves/./" from the last round of the loop, yet both paths in the
  // warning must come without the dots.
  EXPECT_EQ(warnings.text(), "lumo.net: Saved data in " + (saves / "corvexa.sol").string() +
                                 " ignored: Invalid string length; moved to " + (saves / "corvexa.sol.unreadable").string() + "\n");
}

TEST_F(StorageVariable, NotingTheStartTakesTheCurrentFolderBeforeTheProgramLeavesIt) {
  // The current folder belongs to the whole process, so it is kept here and put back before the
  // checks, for the tests that follow.
  const std::filesystem::path started = std::filesystem::current_path();
  System::noteStartingDirectory();
  std::filesystem::current_path(storage.folder());  // as main moves to the program's folder
  set("saves");
  // Asked while the current folder is a different one, so a result under `started` can only come
  // from the noted start.
  const auto folder = System::storageDirectory("Nuvrel", "Ozmira");
  std::filesystem::current_path(started);
  EXPECT_EQ(System::startingDirectory(), started.string());
  EXPECT_EQ(folder, (started / "saves").string() + "/");
}

TEST_F(StorageVariable, ARelativeVariableWithAnUnknownStartGivesNoFolderAndSaysWhy) {
  set("saves");
  // An empty text means the start was looked for and not found, unlike nullopt, which means it was
  // never noted. It must give no folder at all rather than one relative to the current folder.
  System::setStartingDirectory(std::string());
  std::string why;
  EXPECT_EQ(System::storageDirectory("Nuvrel", "Ozmira", &why), std::nullopt);
  EXPECT_EQ(why, "OZMIRA_STORAGE_DIR \"saves\" is relative and the folder the game was started from is not known");
}

} // namespace
