/*
 * Shapes, shading, text and repeatable random numbers for the painters, all working on a caller's
 * cairo context. Shape functions such as roundRect, ellipse and star only add to the current path;
 * fillShaded, fillFlat and outline then paint it and leave it empty. Ready-made ornaments such as
 * gem, pearl and roundButton do both steps themselves. Light falls from larger y, so yUp should be
 * applied before anything shaded is drawn.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace content {

// Each byte becomes a fraction of 255: 0xf06ba8 gives red 240 / 255, about 0.94, green 0.42 and
// blue 0.66.
Colour Colour::hex(unsigned rgb, double alpha) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}
// The factor is the share of the way to black, so 0.8 darkened by 0.25 becomes 0.6; lighter goes
// the same share towards white and gives 0.85. Alpha is kept in both.
Colour Colour::darker(double f) const { return {r * (1 - f), g * (1 - f), b * (1 - f), a}; }
Colour Colour::lighter(double f) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
Colour Colour::withAlpha(double alpha) const { return {r, g, b, alpha}; }
// A t of 0 gives this colour and 1 gives the other, alpha included. It is not clamped, so values
// outside that range overshoot.
Colour Colour::mix(const Colour& o, double t) const {
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

namespace draw {

void set(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void yUp(cairo_t* cr, double height) {
  // The move must come before the flip: a point at y then lands at height - y. The height is in
  // the units in force at the call, so any scaling belongs after it.
  cairo_translate(cr, 0, height);
  cairo_scale(cr, 1, -1);
}

// The signs are negative because the caller goes on to draw in parent coordinates: the parent's
// (x, y) has to land on the image's origin.
void fromParent(cairo_t* cr, double x, double y) { cairo_translate(cr, -x, -y); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is capped at half the shorter side so that opposite corners can't overlap; a radius
  // of 20 on a 64 by 12 box becomes 6 and gives fully round ends.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo would draw a line from any earlier point to the first arc. The
  // straight sides need no calls, as each arc is joined to the end of the one before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale would put the context into an error state, so an empty ellipse adds nothing to
  // the path.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Points already in the path keep their place when the scale is undone, and a later stroke then
  // has an even width instead of a stretched one.
  cairo_restore(cr);
  cairo_close_path(cr);
}

// Outer and inner corners alternate, starting with an outer one straight up when rotation is 0.
// Five points give ten corners, 36 degrees apart.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double r = i % 2 ? inner : outer;
    double a = M_PI / 2 + rotation + i * M_PI / points;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  // Starts at the bottom tip; the first curve climbs the left lobe to the notch at 0.35 s above
  // the centre, and the second mirrors it back down.
  cairo_move_to(cr, cx, cy - s * 0.9);
  cairo_curve_to(cr, cx - s * 1.2, cy - s * 0.1, cx - s * 0.9, cy + s * 0.9, cx, cy + s * 0.35);
  cairo_curve_to(cr, cx + s * 0.9, cy + s * 0.9, cx + s * 1.2, cy - s * 0.1, cx, cy - s * 0.9);
  cairo_close_path(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, const Colour& c) {
  cairo_save(cr);
  // Drops any unfinished path, which would otherwise be filled along with the glint. The save
  // around it covers the colour but not the path.
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy + r);
  // Both control points sit close to the centre, which pulls the side inward and leaves thin,
  // pointed arms.
  cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx + r, cy);
  cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx, cy - r);
  cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx - r, cy);
  cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx, cy + r);
  cairo_close_path(cr);
  set(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

void fillShaded(cairo_t* cr, const Colour& c, double outlineWidth, bool gradient) {
  double x1, y1, x2, y2;
  cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
  // The gradient runs between the path's own extents, from y2 at the top to y1. A path without
  // height has no such span and gets the flat colour.
  if (gradient && y2 > y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y2, 0, y1);
    Colour top = c.lighter(0.28), bottom = c.darker(0.12);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
  } else {
    set(cr, c);
    cairo_fill_preserve(cr);
  }
  // The fill preserved the path so that it can be stroked here. Without an outline it must be
  // cleared by hand, or the next shape would be added to it.
  if (outlineWidth > 0) {
    set(cr, c.darker(0.45).withAlpha(std::min(1.0, c.a + 0.2)));
    cairo_set_line_width(cr, outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_new_path(cr);
  }
}

void fillFlat(cairo_t* cr, const Colour& c) {
  set(cr, c);
  cairo_fill(cr);
}

void outline(cairo_t* cr, const Colour& c, double width) {
  set(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Scaling a unit circle stretches the radial gradient with it, so the fade reaches zero along
  // the whole rim of the ellipse. The path should be empty on entry, because the arc would be
  // joined to any current point.
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  // Both stops share one colour and differ only in alpha, so the shadow thins out without changing
  // hue.
  cairo_pattern_add_color_stop_rgba(p, 0, 0.15, 0.05, 0.1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.15, 0.05, 0.1, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// Painted from the back: shadow, white disc, coloured disc, two outlines, gloss. With r 50 the
// white disc has radius 47 and the coloured one 41, which leaves a white ring of 6. The colour's
// alpha is not used for the coloured disc.
void roundButton(cairo_t* cr, double cx, double cy, double r, const Colour& c) {
  softShadow(cr, cx, cy - r * 0.08, r * 1.02, r * 1.02, 0.35);
  ellipse(cr, cx, cy, r * 0.94, r * 0.94);
  set(cr, Colour::hex(0xffffff));
  cairo_fill(cr);
  ellipse(cr, cx, cy, r * 0.82, r * 0.82);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.2, cy + r * 0.35, r * 0.1, cx, cy, r * 0.9);
  Colour l = c.lighter(0.35), d = c.darker(0.15);
  cairo_pattern_add_color_stop_rgba(p, 0, l.r, l.g, l.b, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, d.r, d.g, d.b, 1);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  set(cr, c.darker(0.35));
  // The floor keeps the line visible on small buttons; it takes effect below r 30.
  cairo_set_line_width(cr, std::max(1.5, r * 0.05));
  cairo_stroke(cr);
  ellipse(cr, cx, cy, r * 0.94, r * 0.94);
  set(cr, c.darker(0.5));
  cairo_set_line_width(cr, std::max(1.5, r * 0.045));
  cairo_stroke(cr);
  gloss(cr, cx - r * 0.12, cy + r * 0.45, r * 0.5, r * 0.25, 0.6);
}

void gem(cairo_t* cr, double cx, double cy, double r, const Colour& c) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy + r);
  cairo_line_to(cr, cx + r * 0.8, cy + r * 0.25);
  cairo_line_to(cr, cx + r * 0.55, cy - r * 0.7);
  cairo_line_to(cr, cx, cy - r);
  cairo_line_to(cr, cx - r * 0.55, cy - r * 0.7);
  cairo_line_to(cr, cx - r * 0.8, cy + r * 0.25);
  cairo_close_path(cr);
  // This uses up the outline path, so the facet line that follows starts on its own.
  fillShaded(cr, c, std::max(0.8, r * 0.12));
  cairo_move_to(cr, cx - r * 0.5, cy + r * 0.2);
  cairo_line_to(cr, cx, cy + r * 0.55);
  cairo_line_to(cr, cx + r * 0.5, cy + r * 0.2);
  set(cr, Colour::hex(0xffffff, 0.6));
  cairo_set_line_width(cr, std::max(0.6, r * 0.1));
  cairo_stroke(cr);
  sparkle(cr, cx - r * 0.3, cy + r * 0.35, r * 0.35, Colour::hex(0xffffff, 0.9));
}

void pearl(cairo_t* cr, double cx, double cy, double r, const Colour& c) {
  ellipse(cr, cx, cy, r, r);
  // The small inner circle is shifted up and to the left, which puts the bright spot there and
  // darkens the rim. Both stops are opaque, whatever the alpha of c.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy + r * 0.35, r * 0.05, cx, cy, r);
  Colour l = c.lighter(0.7), d = c.darker(0.25);
  cairo_pattern_add_color_stop_rgba(p, 0, l.r, l.g, l.b, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, d.r, d.g, d.b, 1);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Shared by text and fitText, so a size measured by one holds for the other as long as both get
// the same bold flag.
static void selectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, const Colour& fill,
          const Colour& stroke, double strokeWidth, bool bold) {
  cairo_save(cr);
  selectFont(cr, size, bold);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, s.c_str(), &ext);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1, -1);  // text is drawn y-down
  // Centres the inked box, not the baseline. With height 10 and y_bearing -10 the baseline goes to
  // 5, and the letters span -5 to 5.
  cairo_move_to(cr, -ext.width / 2 - ext.x_bearing, -ext.height / 2 - ext.y_bearing);
  cairo_text_path(cr, s.c_str());
  // The outline is laid before the fill, which covers its inner half, so about half of strokeWidth
  // shows around the letters.
  if (strokeWidth > 0) {
    set(cr, stroke);
    cairo_set_line_width(cr, strokeWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  set(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

double fitText(cairo_t* cr, const std::string& s, double width, double maxSize, bool bold) {
  cairo_save(cr);
  selectFont(cr, maxSize, bold);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, s.c_str(), &ext);
  cairo_restore(cr);
  // Text that already fits keeps maxSize, and so does an empty string, whose zero width must not
  // reach the division.
  if (ext.width <= width || ext.width <= 0) return maxSize;
  // Width grows in proportion to size: text 300 wide at size 40 fits 150 at size 20.
  return maxSize * width / ext.width;
}

double Random::next() {
  // The product wraps modulo 2^64, which is well defined for unsigned values, so a seed repeats
  // its sequence on every run.
  _state = _state * 6364136223846793005ull + 1442695040888963407ull;
  // Takes 24 of the upper bits, since the low bits of such a generator repeat quickly. Dividing by
  // 2^24 keeps the result below 1.
  return static_cast<double>((_state >> 33) & 0xffffff) / static_cast<double>(0x1000000);
}

unsigned hashString(const std::string& s) {
  unsigned h = 2166136261u;
  // Reading bytes as unsigned keeps those above 127 from being sign-extended, so a name hashes
  // alike whether or not char is signed. The result can serve as a seed for Random.
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace draw
}  // namespace content
