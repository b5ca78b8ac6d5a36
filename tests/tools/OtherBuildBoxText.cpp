// The error box's text module as a tree whose seam has one function more would build it: its
// BoxText has a function before the ones the program knows, so a program that took it for its own
// would call that one in their place. It carries the stamp of that other build.
#include <cstdint>

namespace {
struct Fonts {};

class BoxTextWithOneMore {
public:
  virtual int32_t linesPerParagraph() const { return 1; }
  virtual const Fonts* fonts() const { return &fonts_; }
  virtual const void* canvas() const { return nullptr; }

private:
  Fonts fonts_;
};
} // namespace

extern "C" {
__attribute__((visibility("default"))) extern const char ozmira_box_text_build[];
const char ozmira_box_text_build[] = "another build, whose seam has one function more";

__attribute__((visibility("default"))) const void* ozmira_box_text() {
  static const BoxTextWithOneMore text;
  return &text;
}
}
