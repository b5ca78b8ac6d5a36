// Command-line arguments, one per line, over the default window attributes: one line for each
// that is not taken, none for more.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiln/app/WindowAttributes.h"
#include "runtime/Warning.h"

namespace {
size_t& warnings() {
  static size_t said = 0;
  return said;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  runtime::setWarningSink([](std::string_view, std::string_view) { ++warnings(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') arguments.emplace_back();
    else arguments.back() += static_cast<char>(data[i]);
  }
  const runtime::Dyn attributes = kiln::app::WindowAttributes::defaults();
  warnings() = 0;
  kiln::app::WindowAttributes::applyArguments(attributes, arguments, {{"frameRate", "the game sets it"}});
  // At most one line an argument, and one for each that is no window option.
  size_t others = 0;
  for (const std::string& argument : arguments) others += argument.rfind("--window-", 0) != 0;
  if (warnings() > arguments.size() || warnings() < others) std::abort();
  kiln::app::WindowAttributes::context(attributes);
  return 0;
}
