#include "runtime/HeldStandardError.h"

#include <cstdio>
#include <mutex>

#if defined(__unix__)
#include <unistd.h>
#endif

namespace runtime {

namespace {

// One home for the hold: where standard error really is while one is in place.
struct Hold {
  std::mutex mutex;
  int holders = 0;
  int realError = -1;  // a copy of descriptor 2 as it was; -1 while nothing is held
  std::FILE* kept = nullptr;
};

Hold& hold() {
  static Hold state;
  return state;
}

std::vector<std::string> linesOf(std::FILE* file) {
  std::vector<std::string> lines;
  std::rewind(file);
  std::string line;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (c != '\n') {
      line += char(c);
      continue;
    }
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

} // namespace

HeldStandardError::HeldStandardError() {
  std::lock_guard<std::mutex> lock(hold().mutex);
  if (hold().holders++ > 0) return;
#if defined(__unix__)
  std::fflush(stderr);
  std::FILE* kept = std::tmpfile();
  const int real = kept ? dup(2) : -1;
  if (real < 0 || dup2(fileno(kept), 2) < 0) {  // nothing held: the lines go where they went
    if (real >= 0) close(real);
    if (kept) std::fclose(kept);
    return;
  }
  hold().realError = real;
  hold().kept = kept;
#endif
}

HeldStandardError::~HeldStandardError() { release(); }

std::vector<std::string> HeldStandardError::release() {
  std::lock_guard<std::mutex> lock(hold().mutex);
  if (!holding_) return {};
  holding_ = false;
  if (--hold().holders > 0 || !hold().kept) return {};
  std::vector<std::string> lines;
#if defined(__unix__)
  std::fflush(stderr);
  dup2(hold().realError, 2);
  close(hold().realError);
  lines = linesOf(hold().kept);
  std::fclose(hold().kept);
#endif
  hold().realError = -1;
  hold().kept = nullptr;
  return lines;
}

void writeStandardErrorLine(std::string_view text) {
  std::lock_guard<std::mutex> lock(hold().mutex);
#if defined(__unix__)
  if (hold().realError >= 0) {
    std::string line(text);
    line += '\n';
    for (size_t written = 0; written < line.size();) {
      const ssize_t now = write(hold().realError, line.data() + written, line.size() - written);
      if (now <= 0) return;
      written += size_t(now);
    }
    return;
  }
#endif
  std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
}

} // namespace runtime
