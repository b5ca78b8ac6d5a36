/*
 * Checks that hiding and showing the mouse reach SDL's cursor state, which SDL_QUERY reads
 * unchanged.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "lumo/ui/Mouse.h"

namespace {

TEST(Mouse, HideAndShowSetTheSystemCursor) {
  lumo::ui::Mouse::hide();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  lumo::ui::Mouse::show();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

} // namespace
