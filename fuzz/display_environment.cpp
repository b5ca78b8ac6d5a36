// The display variables of the environment and what a display answered: the drivers tried, the
// line of a start that found none, and whether the player asked a library for its own output.
// Each is checked against the rule told another way: Wayland from where libwayland itself would
// look for its compositor, a named list read a character at a time.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "backend/sdl/VideoStart.h"
#include "runtime/CarriedText.h"
#include "runtime/HeldStandardError.h"

namespace {
using Value = std::optional<std::string>;

Value value(fuzz::FuzzInput& input) {
  const bool set = input.flag();
  std::string text = input.text();
  return set ? Value(std::move(text)) : std::nullopt;
}

// The socket libwayland would connect to; none where it would print a complaint instead.
Value compositorSocket(const backend::sdl::DisplayEnvironment& environment) {
  if (environment.waylandSocket) return "descriptor " + *environment.waylandSocket;
  const std::string name = environment.waylandDisplay.value_or("wayland-0");
  if (name.starts_with('/')) return name;
  const std::string folder = environment.runtimeFolder.value_or("");
  if (!folder.starts_with('/')) return std::nullopt;
  return folder + "/" + name;
}

std::vector<std::string> namesBetweenCommas(const std::string& list) {
  std::vector<std::string> names{""};
  for (char c : list) {
    if (c != ',') names.back() += c;
    else if (!names.back().empty()) names.emplace_back();
  }
  if (names.back().empty()) names.pop_back();
  return names;
}

std::vector<std::string> expectedDrivers(const backend::sdl::DisplayEnvironment& environment) {
  if (environment.videoDriver && !environment.videoDriver->empty()) return namesBetweenCommas(*environment.videoDriver);
  if (compositorSocket(environment)) return {"X11", "Wayland", "KMSDRM"};
  return {"X11", "KMSDRM"};
}

std::string stood(const char* name, const Value& value) {
  if (!value) return std::string(name) + " is not set";
  return std::string(name) + (value->empty() ? " is empty" : " is \"" + runtime::carried(*value) + "\"");
}

void checkTheLine(const backend::sdl::DisplayEnvironment& environment, const std::string& answer) {
  std::vector<backend::sdl::DriverAnswer> answers;
  if (!answer.empty()) answers.push_back({"x11", answer});
  const std::string line = backend::sdl::noDisplayReason(environment, answers);
  const std::string opening = answer.empty() ? "found no display to open it on (" :
                                               "a display answered but did not open it (x11: " + answer + "; ";
  if (!line.starts_with(opening) || !line.ends_with(")")) std::abort();
  if (line.find(stood("DISPLAY", environment.display), opening.size()) == std::string::npos) std::abort();
}

void checkTheOutputAskedFor(fuzz::FuzzInput& input) {
  std::vector<Value> values;
  bool asked = false;
  for (size_t i = 0; i < std::size(runtime::kLibraryOutputVariables); ++i) {
    values.push_back(value(input));
    asked = asked || (values.back() && *values.back() != "" && *values.back() != "0");
  }
  const auto variable = [&values](const char* name) -> const char* {
    for (size_t i = 0; i < values.size(); ++i)
      if (std::strcmp(runtime::kLibraryOutputVariables[i], name) == 0) return values[i] ? values[i]->c_str() : nullptr;
    return nullptr;
  };
  if (runtime::libraryOutputAskedFor(variable) != asked) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  backend::sdl::DisplayEnvironment environment;
  environment.display = value(input);
  environment.waylandDisplay = value(input);
  environment.waylandSocket = value(input);
  environment.runtimeFolder = value(input);
  environment.videoDriver = value(input);
  checkTheOutputAskedFor(input);
  const std::string answer = input.rest();

  // Compiled in SDL's order, in the case SDL takes in any case.
  const std::vector<std::string> compiled{"X11", "Wayland", "KMSDRM", "offscreen", "DUMMY", "evdev"};
  if (backend::sdl::driversTried(compiled, environment) != expectedDrivers(environment)) std::abort();
  checkTheLine(environment, answer);
  return 0;
}
