/*
 * Draws the small pictures of the debugging tools and returns them paired with their full names.
 * Each picture has a function that builds a fresh canvas, and debugIcons calls them in turn.
 * Figures that need exact pixels come from character maps or per-pixel loops, while slanted and
 * round ones are filled as shapes with smooth edges. The functions share only the white colour and
 * the pixelMap helper, so one icon can change without touching another.
 */
#include "resourcemaker/DebugIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "resourcemaker/Logo.h"

namespace resourcemaker {

using media::Canvas;
using media::Point;
using media::Shape;

namespace {

const media::Color kWhite = media::rgb(0xFFFFFF);

// The first row sets the width and the number of rows the height, so rows must not be empty and
// should be equally long. Characters other than # and + leave the pixel transparent.
Canvas pixelMap(const std::vector<std::string_view>& rows) {
  Canvas canvas(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  canvas.plot(rows, {{'#', kWhite}, {'+', media::rgb(0xFFFFFF, 0.5)}});
  return canvas;
}

Canvas closeButton() {
  Canvas canvas(8, 8);
  // Joined before the fill, so pixels where the strokes cross are sampled once as one region and
  // get no uneven edges.
  canvas.fill(Shape::capsule({1.5, 1.5}, {6.5, 6.5}, 1.35) | Shape::capsule({6.5, 1.5}, {1.5, 6.5}, 1.35), kWhite);
  return canvas;
}

Canvas windowHandle() {
  Canvas canvas(10, 10);
  const double alpha = 166.0 / 255.0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const int stripe = x + y - 9; // 0 on the diagonal, growing towards the lower right corner
      // Needed for the remainders below as well: above the diagonal, x + y = 5 gives -4, and -4 %
      // 4 is 0, which would draw a white stripe there.
      if (stripe < 0) continue;
      // Stripes 0, 4 and 8 are white and 1, 5 and 9 black, each pair followed by two clear
      // diagonals.
      if (stripe % 4 == 0) canvas.blend(x, y, media::rgb(0xFFFFFF, alpha));
      if (stripe % 4 == 1) canvas.blend(x, y, media::rgb(0x000000, alpha));
    }
  return canvas;
}

Canvas interactive() {
  Canvas canvas(11, 11);
  // Half the root of 2 makes along and across unit vectors, so the lengths below are in pixels.
  const double r = std::numbers::sqrt2 / 2;
  const Point along{r, -r};  // from the tip towards the end
  const Point across{r, r};
  const Point tip{1.0, 10.0};
  // Maps a distance a from the tip and b sideways to canvas coordinates: at(11.4, 0) is about
  // (9.06, 1.94), near the upper right corner.
  auto at = [&](double a, double b) {
    return Point{tip.x + along.x * a + across.x * b, tip.y + along.y * a + across.y * b};
  };
  const double half = 1.5;
  // Three pieces laid end to end, meeting at 3 and 9.4 along the axis; a change to one of these
  // limits has to be made in both neighbours.
  canvas.fill(Shape::polygon({at(0, 0), at(3, half), at(3, -half)}), media::rgb(0x9C9C9C));
  canvas.fill(Shape::polygon({at(3, half), at(9.4, half), at(9.4, -half), at(3, -half)}), kWhite);
  canvas.fill(Shape::polygon({at(9.4, half), at(11.4, half), at(11.4, -half), at(9.4, -half)}),
              media::rgb(0xBEBEBE));
  return canvas;
}

// Eleven is odd, so the arms meet in one centre pixel, (5, 5). debugIcons uses this picture under
// two names.
Canvas crossCursor() {
  return pixelMap({
      ".....#.....",
      ".....#.....",
      ".....#.....",
      ".....#.....",
      ".....#.....",
      "###########",
      ".....#.....",
      ".....#.....",
      ".....#.....",
      ".....#.....",
      ".....#.....",
  });
}

Canvas moverTool() {
  return pixelMap({
      ".....#.....",
      "....###....",
      "...#####...",
      "..#..#..#..",
      ".##..#..##.",
      "###########",
      ".##..#..##.",
      "..#..#..#..",
      "...#####...",
      "....###....",
      ".....#.....",
  });
}

Canvas transformTool() {
  return pixelMap({
      "###.....###",
      "###########",
      "###.....###",
      ".#.......#.",
      ".#.......#.",
      ".#.......#.",
      ".#.......#.",
      ".#.......#.",
      "###.....###",
      "###########",
      "###.....###",
  });
}

Canvas rotateCursor() {
  // Clockwise from the right through the bottom to the top, where the head points back into the gap.
  Canvas canvas(10, 10);
  const Point centre{4.8, 5.4};
  const double radius = 3.2;
  // Angle 0 starts at (8, 5.4) and 1.5 pi ends at (4.8, 2.2), in 36 steps of 7.5 degrees.
  canvas.fill(Shape::polyline(media::arcPoints(centre, radius, 0, 1.5 * std::numbers::pi, 36), 1.5), kWhite);
  // The arc's end point, so the head below sits on the stroke; its tip lies 2.8 to the right, at x
  // 7.6.
  const Point top{centre.x, centre.y - radius};
  canvas.fill(Shape::polygon({{top.x + 2.8, top.y}, {top.x, top.y + 2.3}, {top.x, top.y - 2.3}}), kWhite);
  return canvas;
}

// An even size puts the shaft on two rows, 4 and 5; scaleYCursor does the same with two columns.
Canvas scaleXCursor() {
  return pixelMap({
      "..........",
      "..........",
      "..#....#..",
      ".##....##.",
      "##########",
      "##########",
      ".##....##.",
      "..#....#..",
      "..........",
      "..........",
  });
}

Canvas scaleYCursor() {
  return pixelMap({
      "....##....",
      "...####...",
      "..######..",
      "....##....",
      "....##....",
      "....##....",
      "....##....",
      "..######..",
      "...####...",
      "....##....",
  });
}

// The map is unchanged by a half turn, so an edit in one half needs its counterpart in the other.
Canvas scaleXYCursor() {
  return pixelMap({
      "#####.....",
      "####......",
      "###.......",
      "##.##.....",
      "#...##....",
      "....##...#",
      ".....##.##",
      ".......###",
      "......####",
      ".....#####",
  });
}

Canvas eraserTool() {
  Canvas canvas(11, 11);
  const double r = std::numbers::sqrt2 / 2;
  const Point along{r, -r};
  const Point across{r, r};
  const Point start{2.2, 8.8};
  // The same slanted axes as in interactive, here measured from a start point inside the body,
  // which is why a may be negative.
  auto at = [&](double a, double b) {
    return Point{start.x + along.x * a + across.x * b, start.y + along.y * a + across.y * b};
  };
  const double half = 2.6;
  const media::Color grey = media::rgb(0xF4F4F4);
  // The faint part ends at 3 and the solid one starts at 3.4, which leaves a thin gap between
  // them.
  canvas.fill(Shape::polygon({at(-1, half), at(3, half), at(3, -half), at(-1, -half)}), media::rgb(0xF4F4F4, 0.55));
  canvas.fill(Shape::polygon({at(3.4, half), at(9.2, half), at(9.2, -half), at(3.4, -half)}), grey);
  return canvas;
}

Canvas triangleArrow(bool pointsLeft) {
  Canvas canvas(11, 11);
  for (int column = 3; column <= 7; ++column) {
    // Half the column's height beside the middle row 5. Pointing left, column 3 is the tip with
    // one pixel, column 4 covers rows 4 to 6 and column 7 rows 1 to 9; pointing right mirrors
    // this.
    const int half = pointsLeft ? column - 3 : 7 - column;
    for (int row = 5 - half; row <= 5 + half; ++row) canvas.blend(column, row, kWhite);
  }
  return canvas;
}

Canvas bitmapLog() {
  Canvas canvas(11, 11);
  const double r = std::numbers::sqrt2 / 2;
  // Perpendicular to the line from start to end only because that line runs at 45 degrees; moving
  // either point off that slope would skew the tapered body.
  const Point across{r, r};
  const Point start{1.3, 9.7};
  const Point end{7.6, 3.4};
  const double thin = 0.35;
  const double thick = 1.9;
  // The body widens from 0.7 to 3.8 pixels. The circle has the same radius as the wide end and
  // rounds it off, and the capsule continues the axis to the corner; one union makes the parts a
  // single outline.
  canvas.fill(Shape::polygon({{start.x + across.x * thin, start.y + across.y * thin},
                              {end.x + across.x * thick, end.y + across.y * thick},
                              {end.x - across.x * thick, end.y - across.y * thick},
                              {start.x - across.x * thin, start.y - across.y * thin}}) |
                  Shape::circle(end, thick) | Shape::capsule(end, {9.8, 1.2}, 1.3),
              kWhite);
  return canvas;
}

Canvas console() {
  return pixelMap({
      "...........",
      ".##........",
      "..##.......",
      "...##......",
      "....##.....",
      ".....##....",
      "....##.....",
      "...##......",
      "..##.......",
      ".##...####.",
      "...........",
  });
}

Canvas log() {
  return pixelMap({
      "...........",
      "###########",
      "...........",
      "########...",
      "...........",
      "##########.",
      "...........",
      "######.....",
      "...........",
      "#########..",
      "...........",
  });
}

// Three bars 4, 7 and 11 pixels high, three wide, with an empty column between them.
Canvas stats() {
  return pixelMap({
      "........###",
      "........###",
      "........###",
      "........###",
      "....###.###",
      "....###.###",
      "....###.###",
      "###.###.###",
      "###.###.###",
      "###.###.###",
      "###.###.###",
  });
}

Canvas watch() {
  Canvas canvas(11, 11);
  // The handle starts about 3.96 from the ring's centre and its round end reaches back 1.15, so it
  // overlaps the ring but stops short of the hole of radius 2.5.
  canvas.fill(Shape::ring({4.4, 4.4}, 3.9, 2.5) | Shape::capsule({7.2, 7.2}, {9.7, 9.7}, 2.3), kWhite);
  return canvas;
}

Canvas drawDebug() {
  // A wire-frame cube: front face lower left, back face upper right, hidden edges dimmed.
  constexpr int kSize = 11;
  std::vector<int> ink(kSize * kSize, 0); // 0 none, 1 hidden edge, 2 visible edge
  // Steps along the longer axis, one cell at a time. The ends must differ, or steps is 0 and the
  // division fails, and must lie within 0 to 10, as the index is not checked. The lines below are
  // level, upright or at 45 degrees, so the integer divisions leave no remainder.
  auto line = [&](int x0, int y0, int x1, int y1, int level) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
      int& cell = ink[static_cast<size_t>((y0 + (y1 - y0) * i / steps) * kSize + x0 + (x1 - x0) * i / steps)];
      // The stronger level wins, so the order of the lines does not matter: cell (3, 3) stays
      // visible although a hidden edge starts there.
      cell = std::max(cell, level);
    }
  };
  line(3, 0, 10, 0, 2);  // back face
  line(10, 0, 10, 7, 2);
  line(10, 7, 7, 7, 2);
  line(3, 0, 3, 3, 2);
  // The back face's left edge is split at row 3, where it passes behind the front face; its bottom
  // edge is split at column 7 for the same reason.
  line(3, 3, 3, 7, 1);
  line(3, 7, 7, 7, 1);
  line(0, 3, 3, 0, 2);   // edges from front to back
  line(7, 3, 10, 0, 2);
  line(7, 10, 10, 7, 2);
  line(0, 10, 3, 7, 1);
  line(0, 3, 7, 3, 2);   // front face
  line(7, 3, 7, 10, 2);
  line(7, 10, 0, 10, 2);
  line(0, 10, 0, 3, 2);
  Canvas canvas(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int level = ink[static_cast<size_t>(y * kSize + x)];
      // Each cell is blended once from the finished grid. Drawing the lines straight onto the
      // canvas would brighten the dimmed cells where two of them meet, from 0.45 to about 0.70.
      if (level > 0) canvas.blend(x, y, media::rgb(0xFFFFFF, level == 2 ? 1.0 : 0.45));
    }
  return canvas;
}

Canvas emblem() {
  Canvas canvas(12, 12);
  // Covers the whole canvas, with corners rounded by 3 pixels.
  const Shape rounded = Shape::roundedRect(0, 0, 12, 12, 3);
  paintLogo(canvas, 0.12, {0, 0}, &rounded);
  return canvas;
}

// Four arrows pointing out to the corners; minimizeButton has them pointing in. Both maps are
// mirrored left to right and top to bottom, so a changed pixel has three counterparts.
Canvas maximizeButton() {
  return pixelMap({
      "###....###",
      "##......##",
      "#.#....#.#",
      "...#..#...",
      "..........",
      "..........",
      "...#..#...",
      "#.#....#.#",
      "##......##",
      "###....###",
  });
}

Canvas minimizeButton() {
  return pixelMap({
      "#........#",
      ".#.#..#.#.",
      "..##..##..",
      ".###..###.",
      "..........",
      "..........",
      ".###..###.",
      "..##..##..",
      ".#.#..#.#.",
      "#........#",
  });
}

} // namespace

std::vector<DebugIcon> debugIcons() {
  const std::string debug = "corvexa.system.debug.";
  // Both prefixes end in a dot, so a suffix is appended directly: tools +
  // "_Mover.GraphicMoverTool" continues debug with "interaction.tools._Mover.GraphicMoverTool".
  const std::string tools = debug + "interaction.tools.";
  std::vector<DebugIcon> icons;
  icons.push_back({debug + "GraphicCloseButton", closeButton()});
  icons.push_back({debug + "_Window.GraphicWindowHandle", windowHandle()});
  icons.push_back({debug + "GraphicInteractive", interactive()});
  icons.push_back({tools + "GraphicCursorCross", crossCursor()});
  icons.push_back({tools + "_Mover.GraphicMoverTool", moverTool()});
  icons.push_back({tools + "_Transform.GraphicTransformTool", transformTool()});
  // The same cross as GraphicCursorCross, drawn again as a separate canvas.
  icons.push_back({tools + "_Transform.GraphicTransformCursorDefault", crossCursor()});
  icons.push_back({tools + "_Transform.GraphicTransformCursorRotate", rotateCursor()});
  icons.push_back({tools + "_Transform.GraphicTransformCursorScaleX", scaleXCursor()});
  icons.push_back({tools + "_Transform.GraphicTransformCursorScaleY", scaleYCursor()});
  icons.push_back({tools + "_Transform.GraphicTransformCursorScaleXY", scaleXYCursor()});
  icons.push_back({tools + "_Eraser.GraphicEraserTool", eraserTool()});
  icons.push_back({debug + "GraphicArrowLeft", triangleArrow(true)});
  icons.push_back({debug + "GraphicArrowRight", triangleArrow(false)});
  icons.push_back({debug + "GraphicBitmapLog", bitmapLog()});
  icons.push_back({debug + "GraphicConsole", console()});
  icons.push_back({debug + "GraphicLog", log()});
  icons.push_back({debug + "GraphicStats", stats()});
  icons.push_back({debug + "GraphicWatch", watch()});
  icons.push_back({debug + "_CvxDebugger.GraphicDrawDebug", drawDebug()});
  icons.push_back({debug + "_CvxDebugger.GraphicCorvexa", emblem()});
  icons.push_back({debug + "stats._Stats.GraphicMaximizeButton", maximizeButton()});
  icons.push_back({debug + "stats._Stats.GraphicMinimizeButton", minimizeButton()});
  return icons;
}

} // namespace resourcemaker
