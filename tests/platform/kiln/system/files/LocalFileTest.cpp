// Moving a file aside never replaces what holds the new name, and moves only the file that was
// read: the store keeps a damaged save this way while another game may be doing the same. Two
// processes replacing one file at once each leave a whole file, and a tidy removes only the
// temporary file of a process that is gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "kiln/system/files/FileReplacement.h"
#include "kiln/system/files/Leftovers.h"
#include "kiln/system/files/LocalFile.h"
#include "platform/support/TemporaryStorage.h"

namespace {

namespace fs = std::filesystem;
using kiln::system::files::Move;

// Reads through links. A file that cannot be opened reads as "", just as an empty one does, so
// absence is checked with exists() or the folder's listing instead.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Writes into the file already at the name, if there is one, rather than making a new one. A test
// that needs another file there has to rename it into place. The stream closes at the end of the
// statement, so the next line sees the whole content.
void write(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }
bool written(const kiln::system::files::Replacement& replacement) {
  return replacement.status == kiln::system::files::Replacement::Status::Written;
}

// The file and its name aside lie in one folder, so renames and hard links between them stay on
// one file system. No file exists until a test writes it.
class LocalFileMove : public testing::Test {
protected:
  fs::path file() const { return storage.folder() / "slot.sol"; }
  fs::path aside() const { return storage.folder() / "slot.sol.unreadable"; }
  // The identity of whatever is at the name when this is called: a test that swaps the file must
  // take it before the swap and keep it.
  kiln::system::files::FileIdentity identity() const { return kiln::system::files::readFile(file(), 1024).identity; }

  test_support::TemporaryStorage storage;
};

// The two ways of moving, the second the fallback where a file system refuses the first.
const std::function<Move(const fs::path&, const kiln::system::files::FileIdentity&, const fs::path&, std::string*)> moves[] = {
    kiln::system::files::moveIfUnchanged,
    [](const fs::path& file, const kiln::system::files::FileIdentity&, const fs::path& to, std::string* reason) {
      // A move by link is given no identity to compare, so a replaced file can be checked only
      // with moveIfUnchanged.
      return kiln::system::files::moveByLink(file, to, reason);
    },
};

// Runs the five holders against both ways of moving, ten rounds in all; only the free name may end
// in a move.
TEST_F(LocalFileMove, ANameHeldByAnythingIsTakenAndKeptAsItIs) {
  struct Case {
    const char* kind;
    std::function<void(const fs::path&)> hold;  // nothing: the name is free
    // What stands at the name aside after the round: the entry itself, not what a link points to.
    fs::file_type left;
  };
  const Case cases[] = {
      {"a free name", nullptr, fs::file_type::regular},
      {"an older copy", [](const fs::path& at) { write(at, "older"); }, fs::file_type::regular},
      {"a link to nothing", [](const fs::path& at) { fs::create_symlink("nowhere", at); }, fs::file_type::symlink},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }, fs::file_type::directory},
      {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, fs::file_type::fifo},
  };
  for (const auto& move : moves)
    for (const Case& c : cases) {
      // The rounds share one folder. remove_all clears any kind of holder, a link without its
      // target, and the file is written again because a successful move has taken it away.
      fs::remove_all(aside());
      write(file(), "damaged");
      if (c.hold) c.hold(aside());
      std::string reason;
      EXPECT_EQ(move(file(), identity(), aside(), &reason), c.hold ? Move::NameTaken : Move::Moved) << c.kind;
      // A status that followed links would report the link to nothing as not found.
      EXPECT_EQ(fs::symlink_status(aside()).type(), c.left) << c.kind;
      // The file is still at its old name exactly when the move was refused.
      EXPECT_EQ(fs::exists(file()), c.hold != nullptr) << c.kind;
      // Only regular files are read: opening a pipe that has no writer would block the test.
      if (c.left == fs::file_type::regular) {
        EXPECT_EQ(read(aside()), c.hold ? "older" : "damaged") << c.kind;
      }
      // A taken name is an answer and not a failure, so no reason is given for it.
      EXPECT_EQ(reason, "") << c.kind;
    }
}

TEST_F(LocalFileMove, AFileGoneOrReplacedSinceItWasReadIsLeftAlone) {
  write(file(), "damaged");
  const kiln::system::files::FileIdentity damaged = identity();
  // The file that was read lives on under another name, but the old name is empty, which both ways
  // must report as a change.
  fs::rename(file(), storage.folder() / "elsewhere");
  for (const auto& move : moves) EXPECT_EQ(move(file(), damaged, aside(), nullptr), Move::Changed);
  // Written under a name of its own and renamed, so that slot.sol becomes a different file and not
  // the damaged one with new content.
  write(storage.folder() / "new", "oy6:volumed0.25g");
  fs::rename(storage.folder() / "new", file());  // as a flush writes
  EXPECT_EQ(kiln::system::files::moveIfUnchanged(file(), damaged, aside(), nullptr), Move::Changed);
  EXPECT_EQ(read(file()), "oy6:volumed0.25g");
  EXPECT_FALSE(fs::exists(aside()));
}

// The swap comes after the identity was taken and inside the move itself, so the move has already
// begun when another file takes the name.
TEST_F(LocalFileMove, AFileThatTakesTheNameJustBeforeTheRenameIsPutBack) {
  write(file(), "damaged");
  const kiln::system::files::FileIdentity damaged = identity();
  // The hook runs within the move and refers to this test, so it is cleared straight after the
  // call, before another test could run it.
  kiln::system::files::_holdBeforeMove([&] {
    // The damaged file leaves the name first; otherwise the write would go into that same file and
    // its identity would stay.
    fs::rename(file(), storage.folder() / "elsewhere");
    write(file(), "oy6:volumed0.25g");
  });
  EXPECT_EQ(kiln::system::files::moveIfUnchanged(file(), damaged, aside(), nullptr), Move::Changed);
  kiln::system::files::_holdBeforeMove(nullptr);
  EXPECT_EQ(read(file()), "oy6:volumed0.25g");
  EXPECT_FALSE(fs::exists(aside()));
}

// A move by link first gives the file its second name and then removes the old one. The hook puts
// another file at the old name between the two steps, and the removal must not cost that file.
TEST_F(LocalFileMove, AFileRenamedOverTheOldNameBetweenTheLinkAndItsRemovalStays) {
  write(file(), "damaged");
  kiln::system::files::_holdBeforeMove([&] {
    write(storage.folder() / "fresh", "oy6:volumed0.25g");
    fs::rename(storage.folder() / "fresh", file());  // another game's flush
  });
  // Still a move, although slot.sol exists afterwards: the damaged file has its new name, and what
  // stands at the old one is another file.
  EXPECT_EQ(kiln::system::files::moveByLink(file(), aside(), nullptr), Move::Moved);
  kiln::system::files::_holdBeforeMove(nullptr);
  EXPECT_EQ(read(file()), "oy6:volumed0.25g");
  EXPECT_EQ(read(aside()), "damaged");
  // Two entries, slot.sol and the name aside: no passing name used during the move remains.
  EXPECT_EQ(std::distance(fs::directory_iterator(storage.folder()), fs::directory_iterator()), 2);
}

// Links to the file in the folder until the file system refuses another; false when it never did.
bool linkToTheLimit(const fs::path& file, const fs::path& folder) {
  // The links get a folder to themselves, so they add one entry to the listing a test counts.
  fs::create_directory(folder);
  for (int n = 0; n < 70000; ++n)  // ext4 and btrfs give a file 65000 and 65535
    if (::link(file.c_str(), (folder / std::to_string(n)).c_str()) != 0) return errno == EMLINK;
  return false;
}

// Here the file that took the old name already has as many links as it may have, so restoring it
// by a link fails and only a rename can bring it back.
TEST_F(LocalFileMove, AFileRenamedOverTheOldNameThatCannotBeLinkedBackIsRenamedBack) {
  write(file(), "damaged");
  bool limited = false;
  kiln::system::files::_holdBeforeMove([&] {
    const fs::path fresh = storage.folder() / "fresh";
    write(fresh, "oy6:volumed0.25g");
    limited = linkToTheLimit(fresh, storage.folder() / "links");  // so that no link back can be made
    // The rename keeps the link count at its limit, since the file trades one name for another.
    fs::rename(fresh, file());  // another game's flush
  });
  EXPECT_EQ(kiln::system::files::moveByLink(file(), aside(), nullptr), Move::Moved);
  kiln::system::files::_holdBeforeMove(nullptr);
  // Skipping comes after the hook is cleared, so it leaves nothing behind for later tests.
  if (!limited) GTEST_SKIP() << "the file system took 70000 links to one file without refusing one";
  EXPECT_EQ(read(file()), "oy6:volumed0.25g");
  EXPECT_EQ(read(aside()), "damaged");
  EXPECT_EQ(std::distance(fs::directory_iterator(storage.folder()), fs::directory_iterator()), 3);  // and links/
}

TEST_F(LocalFileMove, ALinkInPlaceOfTheFileMovesWithoutItsTarget) {
  write(storage.folder() / "target", "damaged");
  // The target is relative to the link's folder, so the link still leads to it after moving within
  // that folder.
  fs::create_symlink("target", file());
  EXPECT_EQ(kiln::system::files::moveIfUnchanged(file(), identity(), aside(), nullptr), Move::Moved);
  EXPECT_TRUE(fs::is_symlink(aside()));
  EXPECT_EQ(read(storage.folder() / "target"), "damaged");
  // Looks at the name without following it, so a link left there would be found whatever it points
  // to.
  EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
}

// Sorted because a folder is listed in no fixed order; the tests compare whole listings and pick
// names by position.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Replaces the file with the content so many times in a process of its own; its id.
pid_t replacingProcess(const fs::path& file, const std::string& content, int times) {
  const pid_t child = ::fork();
  // The parent returns here, also with -1 when the fork failed; only the child goes on.
  if (child != 0) return child;
  // The count leaves the child as its exit status, which holds eight bits: without the cap at 255,
  // 256 failures would read as 0. _exit ends the child without running the test program's own
  // cleanup.
  int failed = 0;
  for (int n = 0; n < times; ++n) failed += !written(kiln::system::files::replaceFile(file, content));
  ::_exit(std::min(failed, 255));
}

// Whether the child has ended, leaving it to be waited for.
bool hasEnded(pid_t child) {
  // Zeroed because waitid succeeds with si_pid left at 0 while the child is still running.
  siginfo_t info{};
  // WNOWAIT keeps the ended child's status for failuresOf. An error counts as ended, so that a
  // loop waiting on this cannot run forever.
  return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// Waits for the child and collects it, so it can be asked once per child. A child that was killed
// gives -1, which no count of failures can be.
int failuresOf(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(LocalFileReplace, TwoProcessesReplacingOneFileAtOnceEachLeaveItWholeAndNeitherFails) {
  test_support::TemporaryStorage storage;
  const fs::path file = storage.folder() / "slot.sol";
  const std::string longer(200, 'a'), shorter(100, 'b');  // a mix of the two shows as neither
  // The file exists before either process starts, so even the first read must find a whole one.
  ASSERT_TRUE(written(kiln::system::files::replaceFile(file, longer)));
  const pid_t first = replacingProcess(file, longer, 300);
  const pid_t second = replacingProcess(file, shorter, 300);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  int reads = 0, torn = 0;
  std::string tornContent;
  // Reads at least once, then counts the children still running after each read and stops when
  // both have ended.
  for (int running = 2; running > 0;) {
    const kiln::system::files::FileRead got = kiln::system::files::readFile(file, 1024);
    ++reads;
    // A read that fails counts as torn too: a replacement must not leave a moment in which the
    // name is missing.
    if (got.status != kiln::system::files::FileRead::Status::Read || (got.content != longer && got.content != shorter))
      if (torn++ == 0) tornContent = got.content;
    running = 0;
    for (pid_t child : {first, second}) running += !hasEnded(child);
  }
  EXPECT_EQ(failuresOf(first), 0);
  EXPECT_EQ(failuresOf(second), 0);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads, the first: \"" << tornContent << "\"";
  // After 601 replacements, one here and 300 in each child, no temporary file is left.
  EXPECT_EQ(namesIn(storage.folder()), std::vector<std::string>{"slot.sol"});
}

// A child process, killed and waited for at the latest when the test ends, however it ends.
class KilledChild {
public:
  // Takes over the child. An id of -1 from a failed fork is accepted and means there is nothing to
  // kill.
  explicit KilledChild(pid_t pid) : pid_(pid) {}
  ~KilledChild() { kill(); }
  KilledChild(const KilledChild&) = delete;
  KilledChild& operator=(const KilledChild&) = delete;
  pid_t pid() const { return pid_; }
  void kill() {
    // Must come before the signal: kill() with -1 reaches every process the user may signal, and
    // with 0 the test's own process group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Makes a second call, such as the destructor's, do nothing; once waited for, the id may
    // belong to another process.
    pid_ = -1;
  }

private:
  pid_t pid_;
};

// A process that does the work and stops where the work calls the stop it is given; its id once
// it has stopped there (or ended).
pid_t processStoppedIn(const std::function<void(const std::function<void()>& stop)>& work) {
  // The pipe tells the parent that the child has reached its stop.
  int stopped[2];
  if (::pipe(stopped) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    // The stop sends one byte and does not return, so the child stays in the middle of its work
    // until it is killed.
    work([&] {
      (void)!::write(stopped[1], "s", 1);
      for (;;) ::pause();
    });
    ::_exit(1);
  }
  ::close(stopped[1]);
  char byte = 0;
  // Returns with the byte, or at end of file if the child ended without stopping. End of file
  // comes only once the parent has closed its own writing end, hence the close above.
  if (child > 0) (void)!::read(stopped[0], &byte, 1);
  ::close(stopped[0]);
  // The id is the same whether the child stopped or ended; the callers tell by the names they find
  // in the folder.
  return child;
}

// Stopped in its replacement of the file just before the rename, with its temporary written.
pid_t processStoppedBeforeTheRename(const fs::path& file) {
  return processStoppedIn([&](const std::function<void()>& stop) {
    // Set in the child's own memory only, so the test process has no hook to clear.
    kiln::system::files::_holdBeforeRename(stop);
    kiln::system::files::replaceFile(file, "oy6:volumei1g");
  });
}

TEST(LocalFileReplace, ATidyLeavesTheTemporaryOfALivingProcessAndRemovesItOnceTheProcessIsKilled) {
  test_support::TemporaryStorage storage;
  const fs::path file = storage.folder() / "slot.sol";
  ASSERT_TRUE(written(kiln::system::files::replaceFile(file, "oy6:volumezg")));
  KilledChild writer(processStoppedBeforeTheRename(file));
  ASSERT_GT(writer.pid(), 0);
  // Sorted, the file itself comes first and its temporary second.
  const std::vector<std::string> writing = namesIn(storage.folder());
  ASSERT_EQ(writing.size(), 2u);
  ASSERT_TRUE(writing[1].starts_with("slot.sol.tmp-")) << writing[1];
  kiln::system::files::tidyLeftovers(file);  // a game starting meanwhile
  EXPECT_EQ(namesIn(storage.folder()), writing);
  // A save by this process goes through beside the stopped one and leaves only the other's
  // temporary, so the listing stays the same.
  EXPECT_TRUE(written(kiln::system::files::replaceFile(file, "oy6:volumed0.5g")));  // and saving
  EXPECT_EQ(namesIn(storage.folder()), writing);
  // Also waits for the process, so it is gone before the tidy looks.
  writer.kill();
  kiln::system::files::tidyLeftovers(file);
  EXPECT_EQ(namesIn(storage.folder()), std::vector<std::string>{"slot.sol"});
  // The last finished save stands; what the killed process had written did not reach the name.
  EXPECT_EQ(read(file), "oy6:volumed0.5g");
}

TEST(LocalFileReplace, ATidyLeavesTheDroppedNameOfALivingMoveAndPutsItBackOnceTheMoveIsKilled) {
  test_support::TemporaryStorage storage;
  const fs::path folder = storage.folder(), file = folder / "slot.sol", aside = folder / "slot.sol.unreadable";
  write(file, "damaged");
  // Moving the damaged file aside by link, it stops with the old name dropped, which holds another
  // game's save: that one renamed it over the old name after the link.
  KilledChild mover(processStoppedIn([&](const std::function<void()>& stop) {
    // The first hook brings the other save to the old name after the link, the second stops the
    // move once that save has been dropped from it.
    kiln::system::files::_holdBeforeMove([&] {
      write(folder / "fresh", "oy6:volumed0.25g");
      fs::rename(folder / "fresh", file);
    });
    kiln::system::files::_holdWhileDropped(stop);
    kiln::system::files::moveByLink(file, aside, nullptr);
  }));
  ASSERT_GT(mover.pid(), 0);
  const std::vector<std::string> moving = namesIn(folder);
  // At this point slot.sol is missing: the save is only at the dropped name, which sorts before
  // the name aside.
  ASSERT_EQ(moving.size(), 2u);
  ASSERT_TRUE(moving[0].starts_with("slot.sol.drop-")) << moving[0];
  kiln::system::files::tidyLeftovers(file);  // a game starting meanwhile
  EXPECT_EQ(namesIn(folder), moving);
  mover.kill();
  kiln::system::files::tidyLeftovers(file);
  // The dropped name held the only copy of the save, so it becomes slot.sol again, and the damaged
  // file stays aside.
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"slot.sol", "slot.sol.unreadable"}));
  EXPECT_EQ(read(file), "oy6:volumed0.25g");
  EXPECT_EQ(read(aside), "damaged");
}

// Each case lays out by hand what a killed move may leave. A dropped file goes back to a free
// name, is removed when it has another name or a later save holds its place, and stays where it is
// when a folder does.
TEST(LocalFileReplace, ATidyPutsBackWhatAKilledMoveDroppedUnlessAnotherNameKeepsIt) {
  const std::string save = "oy6:volumed0.25g", dropped = "slot.sol.drop-0123456789abcdef";
  struct Case {
    const char* kind;
    std::function<void(const fs::path& folder)> leave;   // what the killed move left
    std::vector<std::pair<std::string, std::string>> left;  // names and what they read, in order
  };
  const Case cases[] = {
      {"the damaged file, moved aside",
       [&](const fs::path& folder) {
         write(folder / "slot.sol.unreadable", "damaged");
         // Both names are one file, so removing the dropped one loses nothing.
         fs::create_hard_link(folder / "slot.sol.unreadable", folder / dropped);
       },
       {{"slot.sol.unreadable", "damaged"}}},
      {"a link moved aside",
       [&](const fs::path& folder) {
         write(folder / "target", "damaged");
         fs::create_symlink("target", folder / "slot.sol.unreadable");
         // On Linux link() gives the symbolic link itself a second name, not its target.
         ASSERT_EQ(::link((folder / "slot.sol.unreadable").c_str(), (folder / dropped).c_str()), 0);
       },
       {{"slot.sol.unreadable", "damaged"}, {"target", "damaged"}}},
      {"another game's save, its only copy", [&](const fs::path& folder) { write(folder / dropped, save); },
       {{"slot.sol", save}}},
      {"another game's save, already linked back",
       [&](const fs::path& folder) {
         write(folder / dropped, save);
         fs::create_hard_link(folder / dropped, folder / "slot.sol");
       },
       {{"slot.sol", save}}},
      {"another game's save, and a later one at the name",
       [&](const fs::path& folder) {
         // Two different files: the one at the name is kept and the dropped one is removed.
         write(folder / dropped, "oy6:volumezg");
         write(folder / "slot.sol", save);
       },
       {{"slot.sol", save}}},
      {"another game's save, and a folder at the name",
       [&](const fs::path& folder) {
         write(folder / dropped, save);
         // A file cannot be renamed over a folder, so the save stays at its dropped name rather
         // than being lost.
         fs::create_directory(folder / "slot.sol");
       },
       {{"slot.sol", ""}, {dropped, save}}},
  };
  for (const Case& c : cases) {
    test_support::TemporaryStorage storage;
    c.leave(storage.folder());
    kiln::system::files::tidyLeftovers(storage.folder() / "slot.sol");
    std::vector<std::string> names;
    for (const auto& [name, content] : c.left) {
      names.push_back(name);
      // A folder has no content to read; the "" listed for it is not checked.
      if (!fs::is_directory(storage.folder() / name)) {
        EXPECT_EQ(read(storage.folder() / name), content) << c.kind << ": " << name;
      }
    }
    // Compares the whole listing, so a name too many fails as well. The names in each case must
    // therefore be in sorted order.
    EXPECT_EQ(namesIn(storage.folder()), names) << c.kind;
  }
}

TEST(LocalFileReplace, ATidyRemovesOnlyTheFilesAndLinksAtTheFilesTemporaryNames) {
  test_support::TemporaryStorage storage;
  const fs::path folder = storage.folder();
  const std::string hex = "0123456789abcdef";
  write(folder / ("slot.sol.tmp-" + hex), "oy6:volu");  // what a killed flush left
  // A link at a temporary name is removed itself, although it points to nothing.
  fs::create_symlink("nowhere", folder / ("slot.sol.tmp-" + std::string(16, 'f')));
  fs::create_directory(folder / ("slot.sol.tmp-" + std::string(16, '0')));  // not ours to remove
  // Each name misses the pattern in one way: another file's name, no digits, 17 digits instead of
  // 16, capital digits, and another file's dropped name.
  const std::vector<std::string> kept{"other.sol.tmp-" + hex, "slot.sol.tmp", "slot.sol.tmp-" + hex + "0",
                                      "slot.sol.tmp-0123456789ABCDEF", "other.sol.drop-" + hex};
  for (const std::string& name : kept) write(folder / name, "not a temporary of slot.sol");
  kiln::system::files::tidyLeftovers(folder / "slot.sol");
  std::vector<std::string> left = kept;
  left.push_back("slot.sol.tmp-" + std::string(16, '0'));
  std::sort(left.begin(), left.end());
  EXPECT_EQ(namesIn(folder), left);
  EXPECT_TRUE(fs::is_directory(folder / ("slot.sol.tmp-" + std::string(16, '0'))));
}

} // namespace
