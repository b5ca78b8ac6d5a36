// The name an OpenGL driver gives itself (GL_RENDERER), as the window's choice of kind reads it.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "kiln/app/WindowKind.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  const kiln::app::WindowKind kind = kiln::app::chooseWindowKind(std::nullopt, name);
  // The notice goes to standard error as one line, whatever the driver says.
  if (kind.notice.find_first_of("\n\r") != std::string::npos) std::abort();
  if (kind.opengl == kiln::app::isSoftwareRasterizer(name)) std::abort();
  return 0;
}
