// "--window-" command-line arguments, one per line, over the default window attributes.
#include <cstdint>
#include <string>
#include <vector>

#include "kiln/app/WindowAttributes.h"
#include "runtime/Warning.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  runtime::setWarningSink([](std::string_view, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') arguments.emplace_back();
    else arguments.back() += static_cast<char>(data[i]);
  }
  const runtime::Dyn attributes = kiln::app::WindowAttributes::defaults();
  kiln::app::WindowAttributes::applyArguments(attributes, arguments, {{"frameRate", "the game sets it"}});
  kiln::app::WindowAttributes::context(attributes);
  return 0;
}
