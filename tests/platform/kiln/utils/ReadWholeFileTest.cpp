// A file is read whole, every byte as it is, into text or bytes alike; what cannot be read says why.
// Only regular files are read, up to a limit: a link to a device would be read for ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kiln/utils/AssetManifest.h"
#include "platform/kiln/utils/AssetFolder.h"

namespace {

TEST(ReadWholeFile, GivesEveryByteOrWhyNot) {
  testing_assets::AssetFolder folder;
  std::string binary;
  for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>(i * 7 % 256));  // longer than one chunk
  folder.write("empty.bin", "");
  folder.write("binary.bin", binary);
  folder.write("folder/inside.txt", "x");
  folder.write("over.bin", binary + "!");
  std::filesystem::create_symlink("/dev/zero", folder.root() + "zero.png");
  std::filesystem::create_symlink(folder.root() + "binary.bin", folder.root() + "link.bin");
  const uintmax_t limit = binary.size();
  struct Case {
    const char* name;
    std::string path;
    bool read;
    std::string content;  // or the reason
  } cases[] = {
      {"empty", folder.root() + "empty.bin", true, ""},
      {"every byte value, NUL and CR LF among them, as long as the limit", folder.root() + "binary.bin", true, binary},
      {"missing", folder.root() + "missing.bin", false, "file not found"},
      {"a folder", folder.root() + "folder", false, "is a folder, not a file"},
      {"a link to a regular file", folder.root() + "link.bin", true, binary},
      {"a link to /dev/zero", folder.root() + "zero.png", false, "is not a regular file"},
      {"one byte over the limit", folder.root() + "over.bin", false, "is larger than 70000 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "left over", reason;
    runtime::Bytes bytes{1, 2, 3};
    EXPECT_EQ(kiln::utils::readWholeFile(c.path, limit, text, reason), c.read);
    EXPECT_EQ(c.read ? text : reason, c.content);
    reason.clear();
    EXPECT_EQ(kiln::utils::readWholeFile(c.path, limit, bytes, reason), c.read);
    if (c.read) EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content);
    else EXPECT_EQ(reason, c.content);
  }
}

} // namespace
