#pragma once
// Other libraries write lines of their own straight to standard error: libdecor at every Wayland
// start, libpulse where HOME cannot be written. While a HeldStandardError lives, descriptor 2 goes
// to a file of its own and those lines are kept for its holder to judge; runtime::warn still
// reaches the real standard error, from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class HeldStandardError {
public:
  HeldStandardError();   // a hold inside another one keeps nothing: the outer one has the lines
  ~HeldStandardError();  // gives standard error back, if release() did not
  HeldStandardError(const HeldStandardError&) = delete;
  HeldStandardError& operator=(const HeldStandardError&) = delete;

  // Gives standard error back; the lines written meanwhile, without their newlines.
  std::vector<std::string> release();

private:
  bool holding_ = true;
};

// Writes the text and a newline to standard error, the real one while a hold is in place.
void writeStandardErrorLine(std::string_view text);

} // namespace runtime
