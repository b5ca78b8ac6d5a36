// The real program's saved settings, from outside: a relative OZMIRA_STORAGE_DIR names a folder
// from where the game was started, an unreadable save file is moved aside (and named in the line
// that ignores it, tidily and with every byte quoted) before the first volume change is saved, a storage folder that cannot be
// written is said once however often the volume is saved, and saved values of the wrong kind are
// named with their type and the value used instead. Two games on one folder clicking their volume
// sliders at once (each click a save) leave one whole save of one of them after every save, and a
// file another program changes while the game plays holds the game's record after its exit.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/PrivateXServer.h"
#include "kiln/system/files/LocalFile.h"
#include "lumo/net/TaggedTextDecoder.h"
#include "lumo/net/TaggedTextEncoder.h"
#include "platform/support/ChangesBehind.h"
#include "platform/support/TemporaryStorage.h"
#include "support/ScrambledBytes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::GameProcess;
using e2e::Picture;

bool textsShow(const Picture& p) { return p.countBright(10, 10, 240, 25) > 150 && p.countBright(740, 10, 210, 25) > 150; }
// The volume ball's centre column in the 960 x 540 window; its track runs from x 180 to 480.
double ballCentre(const Picture& p) {
  int32_t sum = 0, count = 0;
  for (int32_t x = 170; x < 500; ++x)
    if (p.countBright(x, 499, 1, 2) == 2) sum += x, count++;
  return count ? double(sum) / count : -1;
}
fs::path gameFolder() { return fs::path(OZMIRA_GAME).parent_path(); }
// The sound tray at the top of the window: its bars are lit while it shows after a volume key.
int32_t trayLight(const Picture& p) { return p.countBright(400, 0, 160, 30); }

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

// The test's own folder for a while: the game starts from there.
class InFolder {
public:
  explicit InFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(before_); }

private:
  fs::path before_;
};

class SavedDataEndToEndTest : public testing::Test {
protected:
  void SetUp() override {
    if (!e2e::X11Window().connected()) GTEST_SKIP() << "no X display";
  }
  // The window with the scene shown, saved for a person to look at; nothing when it never showed.
  static std::optional<Picture> started(GameProcess& game, const std::string& name) {
    if (!game.waitForWindow()) return std::nullopt;
    auto shown = game.waitForPicture(textsShow, 15s);
    if (shown) shown->save((GameProcess::pictureFolder() / (name + ".png")).string());
    return shown;
  }
  // The volume-down key, then quitting: the exit writes the record the key changed.
  static void lowerAndQuit(GameProcess& game) {
    game.key("minus");
    std::this_thread::sleep_for(200ms);  // a frame or more sees the key
    EXPECT_EQ(game.quit(), 0) << game.errors();
  }
  test_support::TemporaryStorage storage;
};

TEST_F(SavedDataEndToEndTest, ARelativeStorageFolderIsTakenFromWhereTheGameWasStarted) {
  const fs::path start = storage.folder() / "start";
  const std::string relative = storage.folder().filename().string();  // a name no other run uses
  fs::create_directories(start / relative);  // where the game's standard error goes too
  const fs::path besideTheProgram = gameFolder() / relative;
  {
    InFolder startingFolder(start);
    GameProcess game(relative, {"--window-hardware=true"});  // OZMIRA_STORAGE_DIR=<relative>
    ASSERT_TRUE(started(game, "relative-storage")) << game.errors();
    lowerAndQuit(game);
    EXPECT_EQ(read(start / relative / "corvexa.sol"), "oy6:volumed0.4y4:mutefg") << game.errors();
  }
  EXPECT_FALSE(fs::exists(besideTheProgram));  // not from the program's folder, where it runs
  fs::remove_all(besideTheProgram);
}

TEST_F(SavedDataEndToEndTest, AnUnreadableSaveFileIsMovedAsideAndTheVolumeIsSavedBesideIt) {
  const std::string bytes = testsupport::scrambledBytes();
  const fs::path file = storage.folder() / "corvexa.sol";
  const fs::path aside = storage.folder() / "corvexa.sol.unreadable";
  write(file, bytes);
  GameProcess game(storage.folder(), {"--window-hardware=true"});
  auto shown = started(game, "unreadable-save");
  ASSERT_TRUE(shown) << game.errors();
  EXPECT_NEAR(ballCentre(*shown), 180 + 0.5 * 300, 3);  // no saved volume: a half
  const std::string errors = game.errors();
  const size_t line = errors.find("lumo.net: Saved data in " + file.string() + " ignored: ");
  ASSERT_NE(line, std::string::npos) << errors;
  const std::string theLine = errors.substr(line, errors.find('\n', line) - line);
  EXPECT_TRUE(theLine.ends_with("; moved to " + aside.string())) << theLine;
  EXPECT_EQ(read(aside), bytes);
  lowerAndQuit(game);
  EXPECT_EQ(read(file), "oy6:volumed0.4y4:mutefg");
  EXPECT_EQ(read(aside), bytes);
}

TEST_F(SavedDataEndToEndTest, ADamagedSaveIsNamedAsThePlayerWouldTypeItWithEveryByteItStartsWith) {
  const fs::path start = storage.folder() / "start";
  const std::string relative = storage.folder().filename().string();
  fs::create_directories(start / relative);
  const fs::path file = start / relative / "corvexa.sol";
  write(file, std::string("\0oy6:volumezg", 13));
  {
    InFolder startingFolder(start);
    GameProcess game("./" + relative, {"--window-hardware=true"});
    ASSERT_TRUE(started(game, "nul-save")) << game.errors();
    EXPECT_EQ(game.quit(), 0) << game.errors();
    EXPECT_NE(game.errors().find("lumo.net: Saved data in " + file.string() + " ignored: Invalid char \\x00 at position 0; moved to " +
                                 file.string() + ".unreadable\n"),
              std::string::npos)
        << game.errors();
  }
  EXPECT_EQ(read(file.string() + ".unreadable"), std::string("\0oy6:volumezg", 13));
  fs::remove_all(gameFolder() / relative);
}

// A file only the user nobody can read, made so from its first byte: the display's cookie goes in it.
bool giveToNobody(const std::string& content, const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0400);
  if (fd < 0) return false;
  const bool given = ::fchown(fd, 65534, 65534) == 0 &&
                     ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  return ::close(fd) == 0 && given;
}

// Root writes through any mode, so the game is run as the user "nobody" (through setpriv), with a
// copy of the display's cookie that it alone can read. Why that cannot be done, or "".
std::string runAsNobody(std::vector<std::string>& command, std::vector<std::string>& environment,
                        const fs::path& folder) {
  const std::vector<std::string> asNobody{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  if (e2e::runToEnd({"setpriv", "--version"}) != 0) return "running as root, and no setpriv to run the game as another user";
  std::vector<std::string> reach = asNobody;
  reach.insert(reach.end(), {"test", "-x", OZMIRA_GAME, "-a", "-r", (gameFolder() / "manifest/default.json").string()});
  if (e2e::runToEnd(reach) != 0) return std::string("running as root, and the user nobody cannot reach ") + OZMIRA_GAME;
  if (const char* cookie = std::getenv("XAUTHORITY"); cookie && fs::exists(cookie)) {
    const fs::path copy = folder / "Xauthority";
    if (!giveToNobody(read(cookie), copy)) return "running as root, and the display's cookie cannot be given to nobody";
    environment.push_back("XAUTHORITY=" + copy.string());
  }
  command.insert(command.begin(), asNobody.begin(), asNobody.end());
  return "";
}

TEST_F(SavedDataEndToEndTest, AStorageFolderThatCannotBeWrittenIsSaidOnceForEveryVolumeChangeAndTheExit) {
  const fs::path locked = storage.folder() / "locked";
  fs::create_directories(locked);
  const fs::perms readAndEnter = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(storage.folder(), readAndEnter | fs::perms::owner_write);
  fs::permissions(locked, readAndEnter);
  std::vector<std::string> command{OZMIRA_GAME, "--window-hardware=true"};
  std::vector<std::string> environment{"OZMIRA_STORAGE_DIR=" + locked.string()};
  if (::geteuid() == 0)
    if (const std::string why = runAsNobody(command, environment, storage.folder()); !why.empty()) GTEST_SKIP() << why;
  GameProcess game(command.front(), storage.folder(), {command.begin() + 1, command.end()}, environment);
  auto shown = started(game, "unwritable-storage");
  ASSERT_TRUE(shown) << game.errors();
  const int32_t trayHidden = trayLight(*shown);
  for (const char* key : {"minus", "minus", "plus", "minus"}) {
    game.key(key);
    // The volume is saved as the tray goes away again: each change is saved before the next.
    const auto trayShows = [&](const Picture& p) { return trayLight(p) > trayHidden; };
    const auto shows = game.waitForPicture(trayShows, 5s);
    ASSERT_TRUE(shows && trayShows(*shows)) << key;
    const auto hides = game.waitForPicture([&](const Picture& p) { return !trayShows(p); }, 10s);
    ASSERT_TRUE(hides && !trayShows(*hides)) << key;
    std::this_thread::sleep_for(200ms);  // it hides, and saves, a frame or so after its bars leave the picture
  }
  EXPECT_EQ(game.quit(), 0) << game.errors();
  std::vector<std::string> lines;
  std::istringstream errors(game.errors());
  for (std::string line; std::getline(errors, line);)
    if (line.starts_with("lumo.net: ")) lines.push_back(line);
  EXPECT_EQ(lines, std::vector<std::string>{"lumo.net: Saved data not written: cannot write a temporary file for " +
                                            (locked / "corvexa.sol").string() + ": Permission denied"});
  EXPECT_TRUE(fs::is_empty(locked));
}

TEST_F(SavedDataEndToEndTest, SavedValuesOfTheWrongKindAreNamedWithTheirTypeAndTheVolumeUsed) {
  write(storage.folder() / "corvexa.sol", "oy6:volumey3:abcy4:mutey4:trueg");
  GameProcess game(storage.folder(), {"--window-hardware=true"});
  auto shown = started(game, "wrong-kind-save");
  ASSERT_TRUE(shown) << game.errors();
  EXPECT_NEAR(ballCentre(*shown), 180 + 0.5 * 300, 3);  // the volume the line names
  const std::string errors = game.errors();
  EXPECT_NE(errors.find("corvexa.sound: the saved volume \"abc\" (a string) is not a finite number; using 0.5\n"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("corvexa.sound: the saved mute flag \"true\" (a string) is not true or false; not muted\n"),
            std::string::npos)
      << errors;
  EXPECT_EQ(game.quit(), 0) << errors;
}

// The save read at start, then changed by another program while the game plays: the exit's flush
// leaves the game's record in the file whatever was done to it.
TEST_F(SavedDataEndToEndTest, TheExitLeavesTheRecordInAFileAnotherProgramChangedWhileTheGamePlayed) {
  const fs::path file = storage.folder() / "corvexa.sol";
  const std::string record = "oy6:volumed0.4y4:mutefg";
  for (const test_support::ChangeBehind& writer : test_support::changesBehind(file)) {
    SCOPED_TRACE(writer.kind);
    write(file, record);
    GameProcess game(storage.folder(), {"--window-hardware=true"});
    ASSERT_TRUE(started(game, "changed-behind")) << game.errors();
    writer.change();
    EXPECT_EQ(game.quit(), 0) << game.errors();
    EXPECT_EQ(read(file), record);
  }
}

// Whether the text is one whole save: it decodes to a record of a volume near one of these and a
// mute flag, and that record is written as exactly this text (a longer save's tail after a shorter
// one, or a mix of two, is not).
// The volume of the save, when it is one of these.
std::optional<double> wholeSavesVolume(const std::string& text, const std::vector<double>& volumes) {
  const lumo::net::DecodedValue decoded = lumo::net::decodeTaggedText(text);
  const auto record = decoded.value.asRecord();
  if (!decoded.error.empty() || !record || !record->get("volume").isNumber() ||
      record->get("mute").type() != runtime::Dyn::Type::Bool || lumo::net::encodeTaggedText(*record) != text)
    return std::nullopt;
  for (double volume : volumes)
    if (std::abs(record->get("volume").asNumber() - volume) < 0.02) return volume;
  return std::nullopt;
}
bool isOneWholeSave(const std::string& text, const std::vector<double>& volumes) {
  return wholeSavesVolume(text, volumes).has_value();
}

// Reads the save file again and again while it lives, and counts the saves renamed over it.
class SaveWatcher {
public:
  SaveWatcher(const fs::path& file, std::vector<double> volumes)
      : file_(file), volumes_(std::move(volumes)), notes_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (notes_ >= 0) ::inotify_add_watch(notes_, file.parent_path().c_str(), IN_MOVED_TO);
    reader_ = std::thread([this] { readUntilStopped(); });
  }
  ~SaveWatcher() {
    stop();
    if (notes_ >= 0) ::close(notes_);
  }
  SaveWatcher(const SaveWatcher&) = delete;
  SaveWatcher& operator=(const SaveWatcher&) = delete;

  void stop() {
    stopping_ = true;
    if (reader_.joinable()) reader_.join();
    countSaves();
  }
  int reads() const { return reads_; }
  int broken() const { return broken_; }
  const std::string& firstBroken() const { return firstBroken_; }
  int saves() const { return saves_; }
  const std::set<double>& volumesRead() const { return volumesRead_; }

private:
  void readUntilStopped() {
    while (!stopping_) {
      const kiln::system::files::FileRead got = kiln::system::files::readFile(file_, 1024);
      ++reads_;
      const bool read = got.status == kiln::system::files::FileRead::Status::Read;
      const std::optional<double> volume = read ? wholeSavesVolume(got.content, volumes_) : std::nullopt;
      if (volume) volumesRead_.insert(*volume);
      else if (broken_++ == 0) firstBroken_ = read ? got.content : "(not read)";
      countSaves();
    }
  }
  void countSaves() {
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; notes_ >= 0 && (got = ::read(notes_, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && file_.filename() == event->name) ++saves_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
  }

  fs::path file_;
  std::vector<double> volumes_;
  int notes_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<int> saves_{0};
  int reads_ = 0, broken_ = 0;
  std::string firstBroken_;
  std::set<double> volumesRead_;
  std::thread reader_;
};

int32_t trackAt(double volume) { return 180 + static_cast<int32_t>(volume * 300); }

struct SliderPress {
  std::string display;
  unsigned long window;
  double volume;
};

// A press on each game's slider, held for several frames and let go: each from an xdotool of its
// own, started together, so that the two releases (each a save) come within a frame.
void pressBoth(const SliderPress (&presses)[2]) {
  std::vector<int> xdotools;
  for (const SliderPress& press : presses) {
    const std::string id = std::to_string(press.window);
    const std::vector<std::string> command{"xdotool", "mousemove", "--window", id, std::to_string(trackAt(press.volume)),
                                           "505", "mousedown", "--window", id, "1", "sleep", "0.1",
                                           "mouseup", "--window", id, "1"};
    xdotools.push_back(e2e::startWithErrorsIn(command, {"DISPLAY=" + press.display}, "/dev/null"));
  }
  for (int xdotool : xdotools)
    if (xdotool > 0) ::waitpid(xdotool, nullptr, 0);
}

// Two real games on one save folder, each on a display of its own (a game that has lost the focus
// pauses), saving 200 times each as fast as a player can click its volume slider: every read of
// the file between the saves is one whole save of one of them, neither says "not written", and no
// temporary file is left. A press that a slow frame takes in with its release is no click, so the
// presses go on until 400 saves have been counted (400 presses each at most).
TEST_F(SavedDataEndToEndTest, TwoGamesSavingAtOnceLeaveOneWholeSaveOfEitherAfterEverySave) {
  e2e::PrivateXServer server;
  if (!server.running()) GTEST_SKIP() << "no second display for the second game: " << server.failure();
  const fs::path shared = storage.folder() / "shared";
  const fs::path file = shared / "corvexa.sol";
  for (const char* folder : {"shared", "first", "second"}) fs::create_directories(storage.folder() / folder);
  write(file, "oy6:volumed0.5y4:mutefg");
  // Each game's standard error in a folder of its own, its saves in the shared one.
  const std::string sharing = "OZMIRA_STORAGE_DIR=" + shared.string();
  const std::string displays[] = {std::getenv("DISPLAY"), server.name()};
  GameProcess first(OZMIRA_GAME, storage.folder() / "first", {"--window-hardware=true"}, {sharing});
  GameProcess second(OZMIRA_GAME, storage.folder() / "second", {"--window-hardware=true"},
                     {sharing, "DISPLAY=" + displays[1]});
  ASSERT_TRUE(started(first, "two-games-first")) << first.errors();
  ASSERT_TRUE(started(second, "two-games-second")) << second.errors();
  const unsigned long windows[] = {*first.waitForWindow(), *second.waitForWindow()};
  {
    SaveWatcher watcher(file, {0.5, 0.1, 0.2, 0.7, 0.8});
    for (int press = 0; press < 400 && watcher.saves() < 400; ++press) {
      pressBoth({{displays[0], windows[0], press % 2 ? 0.2 : 0.1}, {displays[1], windows[1], press % 2 ? 0.8 : 0.7}});
      std::this_thread::sleep_for(40ms);  // a frame or two between a release and the next press
    }
    std::this_thread::sleep_for(200ms);
    watcher.stop();
    EXPECT_GE(watcher.saves(), 400);
    EXPECT_TRUE(watcher.volumesRead().count(0.1) + watcher.volumesRead().count(0.2) > 0);  // both saved
    EXPECT_TRUE(watcher.volumesRead().count(0.7) + watcher.volumesRead().count(0.8) > 0);
    EXPECT_EQ(watcher.broken(), 0) << "of " << watcher.reads() << " reads; the first: \"" << watcher.firstBroken()
                                   << "\"";
  }
  EXPECT_EQ(first.quit(), 0);
  EXPECT_EQ(second.quit(), 0);
  for (const GameProcess* game : {&first, &second})
    EXPECT_EQ(game->errors().find("not written"), std::string::npos) << game->errors();
  EXPECT_TRUE(isOneWholeSave(read(file), {0.1, 0.2, 0.7, 0.8})) << read(file);
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(shared))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"corvexa.sol"});
}

} // namespace
