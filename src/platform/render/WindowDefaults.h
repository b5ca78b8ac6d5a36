#pragma once
// What a window and its render context are unless their attributes say otherwise. The one
// table: kiln's attribute record (and through it the game) and the SDL window's `WindowRequest` read it.
#include <cstdint>

namespace render::window_defaults {

inline constexpr const char* title = "Ozmira";
inline constexpr int32_t width = 960;
inline constexpr int32_t height = 540;
inline constexpr int32_t frameRate = 60;
inline constexpr bool resizable = true;
inline constexpr bool allowHighDPI = false;
inline constexpr bool fullscreen = false;  // desktop full screen
inline constexpr bool maximized = false;
inline constexpr bool minimized = false;
inline constexpr bool borderless = false;
inline constexpr bool alwaysOnTop = false;
inline constexpr bool hidden = false;

// The render context.
inline constexpr bool hardware = true;  // OpenGL; false: a surface the CPU fills
inline constexpr bool stencil = true;
inline constexpr bool depth = true;
inline constexpr int32_t colorDepth = 32;
inline constexpr int32_t background = 0;  // 0xRRGGBB
inline constexpr bool vsync = false;
inline constexpr int32_t antialiasing = 0;

} // namespace render::window_defaults
