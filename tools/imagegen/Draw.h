#pragma once
// The house drawing style: flat bright fills with a soft top-light gradient, a darker outline of the
// fill's own hue, and white glints. Every painter draws through these so the game looks of one hand.

#include <cairo.h>

#include <string>

namespace content {

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
  static Colour hex(unsigned rgb, double alpha = 1.0);
  Colour darker(double f = 0.3) const;   // towards black
  Colour lighter(double f = 0.3) const;  // towards white
  Colour withAlpha(double alpha) const;
  Colour mix(const Colour& o, double t) const;
};

namespace draw {

void set(cairo_t* cr, const Colour& c);

// Flips cairo's y-down space so that (0, 0) is the bottom-left corner of an image of the given height,
// like the game's own coordinates.
void yUp(cairo_t* cr, double height);
// Places the image's own y-up space in a parent space: the image's bottom-left corner lies at (x, y).
void fromParent(cairo_t* cr, double x, double y);

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void heart(cairo_t* cr, double cx, double cy, double size);
void sparkle(cairo_t* cr, double cx, double cy, double r, const Colour& c);  // four-point glint

// Fills the current path with c, lit from above (lighter at top), then strokes it in c.darker().
// Works in y-up space: "top" is the larger y of the path's extents.
void fillShaded(cairo_t* cr, const Colour& c, double outline = 2.5, bool gradient = true);
void fillFlat(cairo_t* cr, const Colour& c);
void outline(cairo_t* cr, const Colour& c, double width);
// A soft white highlight ellipse, for gloss.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);
void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.25);
// A round glossy button of the menus, centred at (cx, cy) with radius r.
void roundButton(cairo_t* cr, double cx, double cy, double r, const Colour& c);
void gem(cairo_t* cr, double cx, double cy, double r, const Colour& c);
void pearl(cairo_t* cr, double cx, double cy, double r, const Colour& c);

// Text centred at (cx, cy) in y-up space, in the friendly rounded face, with an optional outline.
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, const Colour& fill,
          const Colour& stroke = Colour{0, 0, 0, 0}, double strokeWidth = 0, bool bold = true);
// The widest size (at most maxSize) at which s fits in width.
double fitText(cairo_t* cr, const std::string& s, double width, double maxSize, bool bold = true);

// Deterministic random numbers for scattered details, seeded per image.
class Random {
 public:
  explicit Random(unsigned seed) : _state(seed * 2654435761u + 12345u) {}
  double next();  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  unsigned long long _state;
};

unsigned hashString(const std::string& s);

}  // namespace draw
}  // namespace content
