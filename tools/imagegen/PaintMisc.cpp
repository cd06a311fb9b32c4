/*
 * Paints the brush dots and particle pictures, all in white with the shape carried by alpha.
 * paintMisc compares the whole path and hands the context to one painter, or returns false for a
 * path it does not know. Only the entry's width is read, so the pictures are taken to be square.
 * Most shapes are filled from a radial gradient that ends in zero alpha, which gives them soft
 * edges.
 */
#include <cmath>
#include <string>

#include "Draw.h"
#include "Painters.h"

namespace content {

namespace {

// A brush: full alpha in its middle, fading softly to nothing at its rim.
void brush(cairo_t* cr, double w) {
  // The radius stops one unit short of the picture's edge. With w = 64 it is 31: alpha is full out
  // to 12.4, falls to 0.45 at 23.25 and reaches zero at 31.
  double c = w / 2, r = w / 2 - 1;
  cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.75, 1, 1, 1, 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// inner is the fraction of the radius at which alpha has dropped to 0.8, so a larger value gives a
// fuller dot. Painting the whole surface is fine because cairo extends the last stop, which is
// transparent, into the corners.
void softDot(cairo_t* cr, double w, double inner) {
  double c = w / 2;
  cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, c);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, inner, 1, 1, 1, 0.8);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

void snowflake(cairo_t* cr, double w) {
  double c = w / 2, r = w * 0.42;
  softDot(cr, w, 0.2);
  // Six arms 60 degrees apart, each with two barbs set 0.55 along it and turned 0.8 radians to
  // either side. Everything joins one path and is stroked once, after the loop.
  for (int i = 0; i < 6; ++i) {
    double a = i * M_PI / 3;
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
    double bx = c + r * 0.55 * std::cos(a), by = c + r * 0.55 * std::sin(a);
    for (int k : {-1, 1}) {
      cairo_move_to(cr, bx, by);
      cairo_line_to(cr, bx + r * 0.3 * std::cos(a + k * 0.8), by + r * 0.3 * std::sin(a + k * 0.8));
    }
  }
  draw::outline(cr, Colour::hex(0xffffff), w * 0.06);
}

void drop(cairo_t* cr, double w) {
  double c = w / 2;
  // Two mirrored curves run from the pointed tip at the top round the bottom and back.
  cairo_move_to(cr, c, w * 0.95);
  cairo_curve_to(cr, c + w * 0.32, w * 0.45, c + w * 0.3, w * 0.08, c, w * 0.08);
  cairo_curve_to(cr, c - w * 0.3, w * 0.08, c - w * 0.32, w * 0.45, c, w * 0.95);
  // The inner circle is off centre, so the brightest spot lies slightly left and low. The tip
  // above 0.85 * w is outside the outer circle and keeps the last stop's alpha of 0.55.
  cairo_pattern_t* g = cairo_pattern_create_radial(c - w * 0.08, w * 0.35, 1, c, w * 0.4, w * 0.45);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.55);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void puff(cairo_t* cr, double w) {
  // Each row is a centre and radius as fractions of w. The discs stay within 0.12 and 0.89, so
  // none is cut by the picture's edge, and where they overlap their alphas build up into a denser
  // middle.
  const double spots[][3] = {
      {0.5, 0.5, 0.3}, {0.32, 0.45, 0.2}, {0.68, 0.46, 0.21}, {0.45, 0.66, 0.2}, {0.6, 0.3, 0.18}};
  for (const auto& s : spots) {
    double x = s[0] * w, y = s[1] * w, r = s[2] * w;
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

}  // namespace

bool paintMisc(cairo_t* cr, const Entry& e) {
  const std::string& s = e.path;
  const double w = e.width;
  if (s == "dot-large.png" || s == "dot-medium.png" || s == "dot-small.png") {
    brush(cr, w);
  } else if (s == "particles/snowflake.png") {
    snowflake(cr, w);
  } else if (s == "particles/sparkle.png") {
    // A crisp four-point star with a small halo, so sparkles read as stars and not as dots.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, w / 2, 0, w / 2, w / 2, w * 0.3);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    draw::sparkle(cr, w / 2, w / 2, w * 0.49, Colour::hex(0xffffff));
    cairo_save(cr);
    cairo_translate(cr, w / 2, w / 2);
    // The smaller star is turned by 45 degrees so its points fall between those of the large one.
    // Moving the origin to the centre first makes it turn in place.
    cairo_rotate(cr, M_PI / 4);
    draw::sparkle(cr, 0, 0, w * 0.26, Colour::hex(0xffffff, 0.8));
    cairo_restore(cr);
  } else if (s == "particles/drop.png") {
    drop(cr, w);
  } else if (s == "particles/puff.png") {
    puff(cr, w);
  } else if (s == "particles/dust.png") {
    softDot(cr, w, 0.35);
  } else {
    return false;
  }
  return true;
}

}  // namespace content
