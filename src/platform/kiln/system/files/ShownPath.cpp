/*
 * Shortens a path in place.
 */
#include "kiln/system/files/ShownPath.h"

namespace kiln::system::files {

std::string shownPath(std::string path) {
  // Searching again from the same slash catches repeats: "/a/././b" becomes "/a/./b", then "/a/b".
  for (size_t at = path.find("/./"); at != std::string::npos; at = path.find("/./", at)) path.erase(at + 1, 2);
  return path;
}

} // namespace kiln::system::files
