#include "backend/sdl/DialogWindow.h"

#include <SDL.h>

namespace backend::sdl {

render::PixelClip usableScreenArea() {
  SDL_Rect area{};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) return {};
  return {area.x, area.y, area.x + area.w, area.y + area.h};
}

void setMinimumSize(void* window, int32_t width, int32_t height) {
  SDL_SetWindowMinimumSize(static_cast<SDL_Window*>(window), width, height);
}

namespace {
SDL_HitTestResult hitTest(SDL_Window*, const SDL_Point* point, void* data) {
  const auto& draggable = *static_cast<const std::function<bool(int32_t, int32_t)>*>(data);
  return draggable(point->x, point->y) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}
} // namespace

DragArea::DragArea(void* window, std::function<bool(int32_t x, int32_t y)> draggable)
    : window_(window), draggable_(std::move(draggable)) {
  taken_ = SDL_SetWindowHitTest(static_cast<SDL_Window*>(window_), hitTest, &draggable_) == 0;
}

DragArea::~DragArea() {
  if (taken_) SDL_SetWindowHitTest(static_cast<SDL_Window*>(window_), nullptr, nullptr);
}

} // namespace backend::sdl
