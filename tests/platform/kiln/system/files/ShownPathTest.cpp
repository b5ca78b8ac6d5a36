/*
 * Checks with a table of paths that shownPath drops a "." folder only where it follows another
 * folder and a slash comes after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "kiln/system/files/ShownPath.h"

namespace {

TEST(ShownPath, FolderDotsAfterAFolderGoAndWhatElseTellsWhereAPathLeadsStays) {
  struct Case {
    const char* path;
    const char* shown;
  };
  // A ".." changes the folder, and ".hidden" and "a." are real names, so these stay.
  const Case cases[] = {
      {"/home/p/game/./assets/images/block.png", "/home/p/game/assets/images/block.png"},
      {"/game/././a.png", "/game/a.png"},
      {"/game/./", "/game/"},
      {"a/./b/./c", "a/b/c"},
      {"./assets/a.png", "./assets/a.png"},
      {"/game/../a.png", "/game/../a.png"},
      {"/game/.hidden/a.png", "/game/.hidden/a.png"},
      {"/game/a./b.png", "/game/a./b.png"},
      {"/game/.", "/game/."},
      {"", ""},
  };
  for (const Case& test : cases) EXPECT_EQ(kiln::system::files::shownPath(test.path), test.shown) << test.path;
}

} // namespace
