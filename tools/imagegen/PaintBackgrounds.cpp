/*
 * Paints the scene backgrounds, the loading screens and the two pieces of the progress bar. The
 * path prefix and then the file name choose the painter, and other paths return false untouched.
 * Full scenes are laid out in points after inPoints has scaled the context; the bar pieces use raw
 * pixels.
 */
#include <cmath>
#include <string>

#include "Draw.h"
#include "Painters.h"
#include "Scenery.h"

namespace content {

using draw::set;

namespace {

// Draws at point size (an iPad picture is the 768 x 1024 point picture at two pixels a point).
void inPoints(cairo_t* cr, const Entry& e, double* w, double* h) {
  // A 1536 x 2048 picture is laid out as 768 x 1024.
  double scale = (e.width >= 1500 || e.height >= 1500) ? 2 : 1;
  cairo_scale(cr, scale, scale);
  *w = e.width / scale;
  *h = e.height / scale;
}

void progressFrame(cairo_t* cr, double w, double h, const Colour& c) {
  draw::roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
  draw::fillShaded(cr, Colour::hex(0xffffff), 0);
  draw::roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
  draw::outline(cr, c.darker(0.3), 4);
  draw::roundRect(cr, 9, 8, w - 18, h - 18, (h - 18) / 2);
  draw::fillFlat(cr, c.lighter(0.75));
}

void progressFill(cairo_t* cr, double w, double h, const Colour& c) {
  draw::roundRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, h, 0, 0);
  Colour l = c.lighter(0.35), d = c.darker(0.1);
  cairo_pattern_add_color_stop_rgb(g, 0, l.r, l.g, l.b);
  cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
  cairo_set_source(cr, g);
  // Keeps the path after filling, because the clip for the stripes needs the same shape.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  cairo_clip(cr);
  // Each stripe leans by h, so starting h before the left edge leaves no bare corner.
  for (double x = -h; x < w + h; x += 26) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + h, h);
  }
  draw::outline(cr, Colour::hex(0xffffff, 0.3), 9);
  cairo_restore(cr);
  draw::gloss(cr, w / 2, h * 0.72, w * 0.45, h * 0.16, 0.6);
}

}  // namespace

bool paintBackgrounds(cairo_t* cr, const Entry& e) {
  const std::string& s = e.path;
  double w, h;
  if (s.rfind("backgrounds/background-", 0) == 0) {
    inPoints(cr, e, &w, &h);
    // The prefix is 23 characters long, so this is the single digit after it.
    scenery::background(cr, s[23] - '0', w, h);
    return true;
  }
  if (s.rfind("loadings/", 0) != 0) return false;
  const bool qev = s.rfind("loadings/QEV/", 0) == 0;
  const Colour brand = qev ? Colour::hex(0x38c6c0) : Colour::hex(0xff6fa8);
  const std::string name = s.substr(s.rfind('/') + 1);
  if (name == "2.png") {
    progressFrame(cr, e.width, e.height, brand);
  } else if (name == "1.png") {
    progressFill(cr, e.width, e.height, brand);
  } else {
    inPoints(cr, e, &w, &h);
    scenery::loadingScreen(cr, qev, w, h);
  }
  return true;
}

}  // namespace content
