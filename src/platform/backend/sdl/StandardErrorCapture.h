#pragma once
// Holds what is written to standard error while it lives: libxcb writes an X server's refusal
// there and nowhere else, and a start that fails gives it in its own line instead.
#include <string>

namespace backend::sdl {

class StandardErrorCapture {
public:
  StandardErrorCapture();   // from here on standard error goes into a file of its own
  ~StandardErrorCapture();  // as end(), with what was held passed on to standard error
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // Points standard error back where it was and gives what was written meanwhile.
  std::string end();

private:
  int saved_ = -1;  // standard error as it was; -1 once ended, or when nothing could be held
  int held_ = -1;
};

// Writes the text to standard error as it is.
void writeToStandardError(const std::string& text);

} // namespace backend::sdl
