#pragma once
// Outlined shapes for the game's pictures: each part is filled over a slightly larger copy of
// itself in the ink colour, so parts drawn later sit on top with a clean outline.
#include "media/Canvas.h"
#include "media/Shape.h"

namespace gamemaker {

struct Part {
  media::Shape fill;
  media::Shape outline;
};

// An ellipse with radii rx and ry, turned by angle (radians, clockwise on screen).
media::Shape ellipse(media::Point centre, double rx, double ry, double angle = 0);

Part limb(media::Point from, media::Point to, double width, double ink);
Part ball(media::Point centre, double radius, double ink);
Part oval(media::Point centre, double rx, double ry, double angle, double ink);
Part outlined(const media::Shape& shape, const std::vector<media::Point>& contour, double ink);
// A stroke along the points whose width runs from the first to the last value.
Part tapered(const std::vector<media::Point>& points, double fromWidth, double toWidth, double ink);

void draw(media::Canvas& canvas, const Part& part, media::Color fill, media::Color ink);

// Copies a picture into a larger one at (left, top).
void paste(media::Canvas& target, const media::Canvas& source, int left, int top);

} // namespace gamemaker
