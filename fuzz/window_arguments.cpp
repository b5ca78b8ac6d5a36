// Command-line arguments, one per line, over the default window attributes: at most one line for
// each, and the fields the command line takes said once, last, whenever one names none of them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiln/app/WindowAttributes.h"
#include "runtime/Warning.h"

namespace {
struct Said {
  size_t lines = 0;
  size_t fieldLists = 0;
  bool listLast = false;
};

Said& said() {
  static Said lines;
  return lines;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  runtime::setWarningSink([](std::string_view, std::string_view text) {
    Said& now = said();
    ++now.lines;
    now.listLast = text.rfind("the game takes only ", 0) == 0;
    now.fieldLists += now.listLast;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') arguments.emplace_back();
    else arguments.back() += static_cast<char>(data[i]);
  }
  const runtime::Dyn attributes = kiln::app::WindowAttributes::defaults();
  said() = Said();
  kiln::app::WindowAttributes::applyArguments(attributes, arguments, {{"frameRate", "the game sets it"}});
  // One line for each that is no window option, at most one for any other, and the list once.
  size_t others = 0;
  for (const std::string& argument : arguments) others += argument.rfind("--window-", 0) != 0;
  const Said& lines = said();
  if (lines.fieldLists > 1 || lines.lines > arguments.size() + lines.fieldLists) std::abort();
  if (lines.lines < others + lines.fieldLists || (others > 0 && !(lines.fieldLists == 1 && lines.listLast))) std::abort();
  kiln::app::WindowAttributes::context(attributes);
  return 0;
}
