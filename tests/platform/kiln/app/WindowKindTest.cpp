// The window kind: what was asked for wins; not asked, OpenGL unless its driver names itself a
// software rasterizer, which draws on the CPU anyway: then our own CPU renderer, with a notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "kiln/app/WindowKind.h"

namespace {

using kiln::app::chooseWindowKind;

// The rows go through chooseWindowKind one at a time, and both halves of the answer are checked.
// "LLVMPIPE" in capitals must be recognised like "llvmpipe", and an empty name counts as no
// software rasterizer, so OpenGL stays.
TEST(WindowKind, AskedForWinsAndSoftwareRasterizersDrawOnTheCpu) {
  struct Case {
    std::optional<bool> asked;
    std::optional<std::string> renderer;
    bool opengl;
    // Only whether there is a notice, not its text. A row with an asked value expects none, even
    // where false turns OpenGL down.
    bool notice;
  } cases[] = {
      {std::nullopt, "llvmpipe (LLVM 15.0.6, 256 bits)", false, true},
      {std::nullopt, "softpipe", false, true},
      {std::nullopt, "Software Rasterizer (swrast)", false, true},
      {std::nullopt, "LLVMPIPE", false, true},
      {std::nullopt, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true, false},
      {std::nullopt, "NVIDIA GeForce RTX 3060/PCIe/SSE2", true, false},
      {std::nullopt, "", true, false},
      {std::nullopt, std::nullopt, true, false},  // no context to ask: OpenGL is tried and falls back itself
      {true, "llvmpipe (LLVM 15.0.6, 256 bits)", true, false},
      {true, std::nullopt, true, false},
      {false, "NVIDIA GeForce RTX 3060/PCIe/SSE2", false, false},
      {false, "llvmpipe", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.asked ? (*c.asked ? "asked true, " : "asked false, ") : "not asked, ") +
                 c.renderer.value_or("(no name)"));
    const kiln::app::WindowKind kind = chooseWindowKind(c.asked, c.renderer);
    EXPECT_EQ(kind.opengl, c.opengl);
    EXPECT_EQ(!kind.notice.empty(), c.notice);
  }
}

TEST(WindowKind, TheNoticeIsOneLineNamingTheDriverAndTheWayBack) {
  const std::string notice = chooseWindowKind(std::nullopt, std::string("llvmpipe (LLVM 15.0.6, 256 bits)")).notice;
  EXPECT_EQ(notice.find('\n'), std::string::npos);
  EXPECT_NE(notice.find("llvmpipe (LLVM 15.0.6, 256 bits)"), std::string::npos);
  EXPECT_NE(notice.find("--window-hardware=true"), std::string::npos);
  // The driver's name goes into the notice, so line breaks inside the name must not survive there:
  // neither the "\n" in the middle nor the "\r" at the end.
  const std::string odd = chooseWindowKind(std::nullopt, std::string("llvmpipe\n(two lines)\r")).notice;
  EXPECT_EQ(odd.find_first_of("\n\r"), std::string::npos) << odd;
}

TEST(WindowKind, AGpuIsKnownByItsDeviceNode) {
  const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "window-kind-dev";
  // A run that was cut short can leave this folder behind with a node in it, which would make the
  // first check fail.
  std::filesystem::remove_all(root);
  // A device folder that has entries but no graphics node must still answer no.
  std::filesystem::create_directories(root / "input");
  EXPECT_FALSE(kiln::app::hasGpuDevice(root.string()));
  EXPECT_FALSE(kiln::app::hasGpuDevice((root / "missing").string()));
  for (const char* node : {"dri", "nvidiactl", "dxg"}) {
    SCOPED_TRACE(node);
    // An ordinary file is enough, since the answer has to follow from the name being there.
    std::ofstream(root / node).put('\0');
    EXPECT_TRUE(kiln::app::hasGpuDevice(root.string()));
    // Each name has to count alone: with "dri" left in place, the check for "nvidiactl" would
    // prove nothing.
    std::filesystem::remove(root / node);
  }
  std::filesystem::remove_all(root);
  const kiln::app::WindowKind kind = kiln::app::withoutGpuDevice();
  EXPECT_FALSE(kind.opengl);
  EXPECT_NE(kind.notice.find("drawing on the CPU; --window-hardware=true keeps OpenGL"), std::string::npos);
}

} // namespace
