// The display variables of the environment and what a display answered: the drivers tried and the
// line of a start that found none. Wayland is tried exactly where libwayland would connect, a
// named list gives its drivers, and the line stays one line.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "backend/sdl/VideoStart.h"
#include "runtime/Warning.h"

namespace {
std::optional<std::string> value(fuzz::FuzzInput& input) {
  const bool set = input.flag();
  std::string text = input.text();
  return set ? std::optional<std::string>(std::move(text)) : std::nullopt;
}

bool absolute(const std::optional<std::string>& path) { return path && !path->empty() && path->front() == '/'; }

const std::vector<std::string> kCompiled{"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  backend::sdl::DisplayEnvironment environment;
  environment.display = value(input);
  environment.waylandDisplay = value(input);
  environment.waylandSocket = value(input);
  environment.runtimeFolder = value(input);
  environment.videoDriver = value(input);
  const std::string answer = input.rest();

  const std::vector<std::string> drivers = backend::sdl::driversTried(kCompiled, environment);
  for (const std::string& driver : drivers)
    if (driver.empty() || driver.find(',') != std::string::npos) std::abort();
  if (!environment.videoDriver || environment.videoDriver->empty()) {
    const bool wayland = environment.waylandSocket || absolute(environment.waylandDisplay) ||
                         absolute(environment.runtimeFolder);
    const std::vector<std::string> expected =
        wayland ? std::vector<std::string>{"x11", "wayland", "KMSDRM"} : std::vector<std::string>{"x11", "KMSDRM"};
    if (drivers != expected) std::abort();
  }
  std::vector<backend::sdl::DriverAnswer> answers;
  if (!answer.empty()) answers.push_back({"x11", answer});
  const std::string line = runtime::oneLine(backend::sdl::noDisplayReason(environment, answers));
  if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) std::abort();
  return 0;
}
