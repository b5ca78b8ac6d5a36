// Moving a file aside never replaces what holds the new name, and moves only the file that was
// read: the store keeps a damaged save this way while another game may be doing the same.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "kiln/system/LocalFile.h"
#include "platform/support/TemporaryStorage.h"

namespace {

namespace fs = std::filesystem;
using kiln::system::Move;

// A file that cannot be opened reads as an empty string, so a comparison with the expected content
// fails instead of throwing.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The stream is a temporary that closes at the end of the statement, so the content is written out
// before the next step looks at the file.
void write(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

class LocalFileMove : public testing::Test {
protected:
  fs::path file() const { return storage.folder() / "slot.sol"; }
  fs::path aside() const { return storage.folder() / "slot.sol.unreadable"; }
  // Reads the file anew at each call. A test that replaces the file must therefore keep the
  // identity it took beforehand.
  kiln::system::FileIdentity identity() const { return kiln::system::readFile(file(), 1024).identity; }

  test_support::TemporaryStorage storage;
};

// The two ways of moving, the second the fallback where a file system refuses the first.
const std::function<Move(const fs::path&, const kiln::system::FileIdentity&, const fs::path&, std::string*)> moves[] = {
    kiln::system::moveIfUnchanged,
    [](const fs::path& file, const kiln::system::FileIdentity&, const fs::path& to, std::string* reason) {
      // moveByLink takes no identity and so cannot tell a replaced file from the one that was
      // read. That is why the checks with a replaced file call moveIfUnchanged alone.
      return kiln::system::moveByLink(file, to, reason);
    },
};

TEST_F(LocalFileMove, ANameHeldByAnythingIsTakenAndKeptAsItIs) {
  struct Case {
    const char* kind;
    std::function<void(const fs::path&)> hold;  // nothing: the name is free
    // The type expected under the new name afterwards: the moved file if the name was free,
    // otherwise whatever held it.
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
      // Clears what the previous case left, which may be a folder, so that each case starts with a
      // free name.
      fs::remove_all(aside());
      // Written again for each case, since a move that succeeded took the file away.
      write(file(), "damaged");
      if (c.hold) c.hold(aside());
      std::string reason;
      EXPECT_EQ(move(file(), identity(), aside(), &reason), c.hold ? Move::NameTaken : Move::Moved) << c.kind;
      // symlink_status looks at the link itself. Following the link to nothing would report that
      // no file is there.
      EXPECT_EQ(fs::symlink_status(aside()).type(), c.left) << c.kind;
      EXPECT_EQ(fs::exists(file()), c.hold != nullptr) << c.kind;
      // Only regular files are read back: opening the pipe for reading would block until something
      // opened it for writing.
      if (c.left == fs::file_type::regular) {
        EXPECT_EQ(read(aside()), c.hold ? "older" : "damaged") << c.kind;
      }
      // A name already taken is an ordinary answer, not an error, so the reason stays empty.
      EXPECT_EQ(reason, "") << c.kind;
    }
}

TEST_F(LocalFileMove, AFileGoneOrReplacedSinceItWasReadIsLeftAlone) {
  write(file(), "damaged");
  const kiln::system::FileIdentity damaged = identity();
  fs::rename(file(), storage.folder() / "elsewhere");
  for (const auto& move : moves) EXPECT_EQ(move(file(), damaged, aside(), nullptr), Move::Changed);
  // The damaged file still exists as "elsewhere", so the file system cannot give its inode to the
  // new file, and the two identities differ.
  write(storage.folder() / "new", "oy6:volumed0.25g");
  fs::rename(storage.folder() / "new", file());  // as a flush writes
  EXPECT_EQ(kiln::system::moveIfUnchanged(file(), damaged, aside(), nullptr), Move::Changed);
  EXPECT_EQ(read(file()), "oy6:volumed0.25g");
  EXPECT_FALSE(fs::exists(aside()));
}

TEST_F(LocalFileMove, AFileThatTakesTheNameJustBeforeTheRenameIsPutBack) {
  write(file(), "damaged");
  const kiln::system::FileIdentity damaged = identity();
  // The hook swaps the files while moveIfUnchanged is already running, so a comparison made only
  // at the start would miss the newcomer.
  kiln::system::_holdBeforeMove([&] {
    fs::rename(file(), storage.folder() / "elsewhere");
    write(file(), "oy6:volumed0.25g");
  });
  EXPECT_EQ(kiln::system::moveIfUnchanged(file(), damaged, aside(), nullptr), Move::Changed);
  // The hook refers to this test's fixture, so it must be cleared before the test ends.
  kiln::system::_holdBeforeMove(nullptr);
  EXPECT_EQ(read(file()), "oy6:volumed0.25g");
  EXPECT_FALSE(fs::exists(aside()));
}

TEST_F(LocalFileMove, ALinkInPlaceOfTheFileMovesWithoutItsTarget) {
  write(storage.folder() / "target", "damaged");
  fs::create_symlink("target", file());
  EXPECT_EQ(kiln::system::moveIfUnchanged(file(), identity(), aside(), nullptr), Move::Moved);
  EXPECT_TRUE(fs::is_symlink(aside()));
  EXPECT_EQ(read(storage.folder() / "target"), "damaged");
  // The status form of exists asks about the name itself, so even a dangling link left there would
  // count.
  EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
}

} // namespace
