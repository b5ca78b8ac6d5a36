/*
 * Paints the three button states as frames stacked in one picture, each by paintFrame at its own y
 * offset with its own face colours.
 */
#include "resourcemaker/Button.h"

namespace resourcemaker {

using media::Canvas;
using media::Shape;

namespace {

struct ButtonLook {
  uint32_t rim;
  uint32_t top;
  uint32_t bottom;
};

void paintFrame(Canvas& canvas, double y, const ButtonLook& look) {
  canvas.fill(Shape::roundedRect(0, y, 80, 20, 4), media::rgb(look.rim));
  canvas.fill(Shape::roundedRect(1, y + 1, 78, 18, 3), [&](double, double py) {
    // Measured from the frame's own y, so each face runs through its gradient over its 18 pixels.
    return media::mix(media::rgb(look.top), media::rgb(look.bottom), (py - y - 1) / 18);
  });
  // A light line under the upper rim gives the face some depth.
  canvas.fill(Shape::rect(3, y + 1, 74, 1), media::rgb(0xFFFFFF, 0.35));
}

} // namespace

Canvas buttonImage() {
  Canvas canvas(80, 60);
  paintFrame(canvas, 0, {0x3A4152, 0xD9DEE8, 0xAEB6C6});
  paintFrame(canvas, 20, {0x3A4152, 0xF2F5FA, 0xC7CEDC});
  // The darker colour is on top here, which makes the face look sunk in.
  paintFrame(canvas, 40, {0x3A4152, 0x9EA6B6, 0xC2C9D6});
  return canvas;
}

} // namespace resourcemaker
