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

// Whether devRoot holds a GPU's device node (a DRM node in dri/, NVIDIA's nvidiactl, WSL's dxg).
// Without one OpenGL can only be a software rasterizer, and asking the driver its name (a context
// of its own: most of a start under llvmpipe) would tell nothing new.
bool hasGpuDevice(const std::string& devRoot = "/dev");
// Not asked, on a machine without a GPU device: drawn on the CPU, with a notice.
WindowKind withoutGpuDevice();

} // namespace kiln::app
