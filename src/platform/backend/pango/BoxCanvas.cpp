/*
 * Draws boxes, lines and text into a cairo image surface in memory and copies the pixels out by
 * rows. reset() creates the surface and must come before any drawing or writeRow().
 */
#include "backend/pango/BoxCanvas.h"

#include <algorithm>
#include <cstring>

#include "backend/pango/PangoHandles.h"

namespace backend::pango {

namespace {
void setColour(cairo_t* cairo, uint32_t colour) {
  cairo_set_source_rgb(cairo, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0);
}
} // namespace

BoxCanvas::~BoxCanvas() { release(); }

// Clearing both pointers lets reset() and the destructor call this in any order.
void BoxCanvas::release() {
  if (cairo_) cairo_destroy(cairo_);
  if (surface_) cairo_surface_destroy(surface_);
  cairo_ = nullptr;
  surface_ = nullptr;
}

void BoxCanvas::reset(int32_t width, int32_t height, uint32_t colour) {
  release();
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cairo_ = cairo_create(surface_);
  fill({0, 0, width_, height_}, colour);
}

// The right and bottom edges are exclusive.
void BoxCanvas::fill(const render::PixelClip& area, uint32_t colour) {
  setColour(cairo_, colour);
  cairo_rectangle(cairo_, area.left, area.top, area.right - area.left, area.bottom - area.top);
  cairo_fill(cairo_);
}

void BoxCanvas::drawLine(double x0, double y0, double x1, double y1, double thickness, uint32_t colour) {
  setColour(cairo_, colour);
  cairo_set_line_width(cairo_, thickness);
  cairo_move_to(cairo_, x0, y0);
  cairo_line_to(cairo_, x1, y1);
  cairo_stroke(cairo_);
}

// The layout's top-left corner goes at (x, y). Text of another layout class makes the cast throw.
void BoxCanvas::drawText(const render::BoxTextLayout& text, double x, double y, uint32_t colour) {
  setColour(cairo_, colour);
  cairo_move_to(cairo_, x, y);
  pango_cairo_show_layout(cairo_, dynamic_cast<const TextLayout&>(text)._native().layout);
}

void BoxCanvas::writeRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const {
  // Cairo may hold back drawing until flushed. Rows are a stride apart: with a stride of 400,
  // pixel (3, 2) starts at byte 812.
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) + size_t(y) * size_t(cairo_image_surface_get_stride(surface_));
  std::memcpy(out, row + size_t(x) * sizeof(uint32_t), size_t(count) * sizeof(uint32_t));
}

} // namespace backend::pango
