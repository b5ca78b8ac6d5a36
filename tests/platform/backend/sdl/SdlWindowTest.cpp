#include "backend/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/support/NativeTestWindow.h"

namespace {

// A window that starts full screen is made at the display's bounds (so that it covers the display
// without a window manager too: the end-to-end test sees the X window); leaving full screen gives
// it the size it was asked for, not the display's.
TEST(SdlWindow, AWindowThatStartsFullScreenLeavesItAtTheAskedSize) {
  for (bool opengl : {true, false}) {
    backend::sdl::WindowRequest request;
    request.fullscreen = true;
    request.hidden = true;
    request.opengl = opengl;
    auto opened = support::NativeTestWindow::open(request);
    ASSERT_TRUE(opened);
    backend::sdl::NativeWindow& window = opened->window();
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    int32_t width = 0, height = 0;
    window.size(width, height);
    EXPECT_TRUE(window.isFullscreen());
    EXPECT_EQ(width, display.w);
    EXPECT_EQ(height, display.h);

    ASSERT_TRUE(window.setFullscreen(false));
    window.size(width, height);
    EXPECT_FALSE(window.isFullscreen());
    EXPECT_EQ(width, 960) << (opengl ? "opengl" : "software");
    EXPECT_EQ(height, 540);
  }
}

} // namespace
