/*
 * Prints a broken invariant's place and rule to stderr, flushes it, then aborts without returning.
 */
#include "lumo/display/pixels/Check.h"

#include <cstdio>
#include <cstdlib>

namespace lumo::display::pixels {

void brokenInvariant(const char* rule, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: pixel store invariant broken: %s\n", file, line, rule);
  std::fflush(stderr);
  std::abort();
}

} // namespace lumo::display::pixels
