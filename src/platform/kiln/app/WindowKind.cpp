#include "kiln/app/WindowKind.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "runtime/AsciiCase.h"

namespace kiln::app {

bool isSoftwareRasterizer(const std::string& renderer) {
  const std::string lower = runtime::asciiLowerCase(renderer);
  for (const char* name : {"llvmpipe", "softpipe", "swrast"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

namespace {
// The driver's text on one line: control bytes shown as '?'.
std::string oneLine(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}
} // namespace

WindowKind chooseWindowKind(std::optional<bool> hardwareAsked, const std::optional<std::string>& glRenderer) {
  if (hardwareAsked) return {*hardwareAsked, ""};
  // Without a name OpenGL is tried as before, and its failure falls back with its own warning.
  if (!glRenderer || !isSoftwareRasterizer(*glRenderer)) return {true, ""};
  return {false, "OpenGL here is a software rasterizer (" + oneLine(*glRenderer) +
                     "); drawing on the CPU; --window-hardware=true keeps OpenGL"};
}

bool hasGpuDevice(const std::string& devRoot) {
  std::error_code error;
  for (const char* node : {"dri", "nvidiactl", "dxg"})
    if (std::filesystem::exists(std::filesystem::path(devRoot) / node, error)) return true;
  return false;
}

WindowKind withoutGpuDevice() {
  return {false, "no GPU device here (OpenGL would be a software rasterizer); drawing on the CPU; "
                 "--window-hardware=true keeps OpenGL"};
}

} // namespace kiln::app
