#pragma once
// Which kind of window to make. Asked for (hardware true or false), that kind; not asked, OpenGL,
// unless its driver draws on the CPU itself (a software rasterizer such as Mesa's llvmpipe): then
// the window is drawn on the CPU by our own renderer, which does the same work at a fraction of
// the cost, and a notice says so.
#include <optional>
#include <string>

namespace kiln::app {

struct WindowKind {
  bool opengl = true;
  std::string notice;  // one line for standard error, or empty
};

// Whether GL_RENDERER names a software rasterizer.
bool isSoftwareRasterizer(const std::string& renderer);
// glRenderer: what the driver calls itself (nothing: no context could be made to ask).
WindowKind chooseWindowKind(std::optional<bool> hardwareAsked, const std::optional<std::string>& glRenderer);

} // namespace kiln::app
