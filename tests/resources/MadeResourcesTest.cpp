// The committed files under resources/ are what the programs in
// tools/resourcemaker/ make: a changed drawing or sound must be followed by
// tools/make-resources.sh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "resourcemaker/ResourceFiles.h"
#include "resources/Decoders.h"

namespace {

namespace fs = std::filesystem;
using resources_test::decodeOgg;
using resources_test::decodePng;

// Without OZMIRA_SOURCE_DIR the folder is taken below the working directory, so the tests must
// then be started from the source root.
fs::path resourcesFolder() {
  const char* source = std::getenv("OZMIRA_SOURCE_DIR");
  return fs::path(source != nullptr ? source : ".") / "resources";
}

// A file that cannot be opened gives an empty vector, not an error, so the failure only shows in
// the caller's comparison.
std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The resources are made once for the suite and shared through a static pointer; the tests only
// read them, so their order does not matter.
class MadeResources : public ::testing::Test {
protected:
  static void SetUpTestSuite() { made_ = new std::vector<resourcemaker::ResourceFile>(resourcemaker::makeResourceFiles()); }
  static void TearDownTestSuite() {
    delete made_;
    made_ = nullptr;
  }
  static std::vector<resourcemaker::ResourceFile>* made_;
};

std::vector<resourcemaker::ResourceFile>* MadeResources::made_ = nullptr;

TEST_F(MadeResources, CommittedFilesAreExactlyTheMadeOnes) {
  std::set<std::string> madePaths;
  for (const auto& file : *made_) madePaths.insert(file.path);
  std::set<std::string> committed;
  // Paths are taken relative to the folder and with forward slashes, so that they compare equal to
  // the made paths on any platform.
  for (const auto& entry : fs::recursive_directory_iterator(resourcesFolder()))
    if (entry.is_regular_file()) committed.insert(fs::relative(entry.path(), resourcesFolder()).generic_string());
  EXPECT_EQ(committed, madePaths);
  // A set holds a repeated path once, so two made files with one path would also fall short of 34.
  // Adding or dropping a resource means changing this number.
  EXPECT_EQ(madePaths.size(), 34u);
}

TEST_F(MadeResources, CommittedFilesHoldTheMadeContent) {
  for (const auto& file : *made_) {
    SCOPED_TRACE(file.path + " (run tools/make-resources.sh)");
    const std::vector<uint8_t> committed = readFile(resourcesFolder() / file.path);
    if (endsWith(file.path, ".png")) {
      // Pixels, not bytes: another zlib may pack the same picture differently.
      const auto made = decodePng(file.bytes);
      const auto stored = decodePng(committed);
      ASSERT_TRUE(made && stored);
      EXPECT_EQ(made->width, stored->width);
      EXPECT_EQ(made->height, stored->height);
      EXPECT_TRUE(made->rgba == stored->rgba) << "pixels differ";
    } else if (endsWith(file.path, ".ogg")) {
      // Decoded sound within a small error: another libvorbis may round differently.
      const auto made = decodeOgg(file.bytes);
      const auto stored = decodeOgg(committed);
      ASSERT_TRUE(made && stored);
      // The loop below indexes both sounds by the length of the made one, so unequal lengths must
      // stop the test here.
      ASSERT_EQ(made->samples.size(), stored->samples.size());
      double signal = 0;
      double error = 0;
      for (size_t i = 0; i < made->samples.size(); ++i) {
        signal += static_cast<double>(stored->samples[i]) * stored->samples[i];
        const double d = static_cast<double>(made->samples[i]) - stored->samples[i];
        error += d * d;
      }
      // Both sums run over the same samples, so their count cancels out. With a signal sum of
      // 10000 the limit is 0.02 * 100 = 2, and the error sum must stay below 4. Total silence
      // would fail, as 0 is not less than 0.
      EXPECT_LT(std::sqrt(error), 0.02 * std::sqrt(signal)) << "sound differs";
    } else {
      EXPECT_TRUE(committed == file.bytes) << "bytes differ";
    }
  }
}

// Both runs use the same libraries in one process, so bytes can be compared directly; a difference
// means the making depends on something that changes between runs.
TEST_F(MadeResources, MakingAgainGivesTheSameBytes) {
  const auto again = resourcemaker::makeResourceFiles();
  ASSERT_EQ(again.size(), made_->size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].path, (*made_)[i].path);
    EXPECT_TRUE(again[i].bytes == (*made_)[i].bytes) << again[i].path;
  }
}

} // namespace
