/*
 * Turns a design number into a drawing, taking the shape from the number modulo the count of kinds
 * and the metal and gem colours from the palettes. Earrings hang from the lobes, headwear is built
 * on the arc given by bandPoint, and necklaces follow one cubic curve whose size the caller sets.
 * Numbers start at 1 and y grows upwards, so hanging parts have negative offsets. Within a design
 * the later shapes cover the earlier ones, as when a gem hides the end of its chain.
 */
#include "Jewels.h"

#include <cmath>

#include "Draw.h"
#include "Placement.h"
#include "Queen.h"

namespace content::jewels {

namespace p = placement;
using draw::set;

namespace {

const Colour GOLD = Colour::hex(0xf5c542), SILVER = Colour::hex(0xdfe6ee), ROSE = Colour::hex(0xf3b3a6);
const Colour GEMS[] = {Colour::hex(0xff4f7b), Colour::hex(0x4fa3ff), Colour::hex(0x5fd98a),
                       Colour::hex(0xb46cff), Colour::hex(0xff9f2e), Colour::hex(0x3fe0e0),
                       Colour::hex(0xff6fcf), Colour::hex(0xffe14f), Colour::hex(0xe8354a)};

// Expects n of 0 or more. Multiples of three are gold, the next number silver, the one after it
// rose.
Colour metal(int n) { return n % 3 == 0 ? GOLD : n % 3 == 1 ? SILVER : ROSE; }
// Steps of five through nine colours put neighbouring numbers far apart, and as 5 and 9 share no
// factor, nine numbers in a row give nine different gems: 1 takes entry 5, 2 takes entry 1, 3
// takes entry 6. A negative n would index outside the table.
Colour gem(int n) { return GEMS[(n * 5) % 9]; }

// Strokes the current path twice, first darker and 1.5 wider, which leaves a dark edge of 0.75 on
// either side of the metal. The path is copied beforehand so that the second stroke follows the
// same curve, and the copy must be freed here.
void chain(cairo_t* cr, const Colour& c, double width) {
  cairo_path_t* path = cairo_copy_path(cr);
  draw::outline(cr, c.darker(0.45), width + 1.5);
  cairo_append_path(cr, path);
  draw::outline(cr, c, width);
  cairo_path_destroy(path);
}

void earring(cairo_t* cr, int n, double x, double y, double s) {
  const int kind = (n - 1) % 6;
  // The kinds repeat every six numbers and the metals every three, so n alone would give a kind
  // the same metal each time. Adding the round number shifts it: studs 1, 7 and 13 ask for metal
  // 1, 8 and 15, which are silver, rose and gold.
  const Colour m = metal((n - 1) / 6 + n), g = gem(n);
  draw::ellipse(cr, x, y, 5 * s, 5 * s);
  draw::fillShaded(cr, m, 1.2 * s);
  switch (kind) {
    case 0:  // big stud
      draw::gem(cr, x, y - 5 * s, 11 * s, g);
      break;
    case 1:  // hoop
      draw::ellipse(cr, x, y - 34 * s, 26 * s, 32 * s);
      chain(cr, m, 5 * s);
      draw::gem(cr, x, y - 66 * s, 7 * s, g);
      break;
    case 2:  // long drop
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y - 40 * s);
      chain(cr, m, 2.5 * s);
      draw::gem(cr, x, y - 58 * s, 16 * s, g);
      break;
    case 3:  // pearl drops
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y - 24 * s);
      chain(cr, m, 2.5 * s);
      draw::pearl(cr, x, y - 34 * s, 10 * s, Colour::hex(0xfff6ee));
      draw::pearl(cr, x, y - 56 * s, 13 * s, Colour::hex(0xfff0f4));
      break;
    case 4:  // chandelier
      // Five strands fan out from one point, the middle one longest: they end 40, 34 and 28 below
      // the lobe as i goes from 0 to 2 either way. They form one path, so a single chain call
      // strokes them all.
      for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, x, y - 8 * s);
        cairo_line_to(cr, x + i * 12 * s, y - (40 + std::abs(i) * -6) * s);
      }
      chain(cr, m, 2 * s);
      for (int i = -2; i <= 2; ++i)
        draw::gem(cr, x + i * 12 * s, y - (48 - std::abs(i) * 6) * s, 6 * s, gem(n + i));
      // Drawn last to cover the point where the strands meet.
      draw::gem(cr, x, y - 10 * s, 7 * s, g);
      break;
    default:  // star or heart dangle
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y - 28 * s);
      chain(cr, m, 2.5 * s);
      if (n % 2)
        draw::star(cr, x, y - 46 * s, 20 * s, 9 * s, 5);
      else
        draw::heart(cr, x, y - 46 * s, 18 * s);
      draw::fillShaded(cr, g, 2 * s);
      draw::sparkle(cr, x - 6 * s, y - 40 * s, 6 * s, Colour::hex(0xffffff, 0.9));
      break;
  }
}

// A point on the band where headwear meets the head.
void bandPoint(double t, double* x, double* y) {
  // The angle runs from 21.6 to 158.4 degrees, so t from 0 to 1 goes from low x to high x. The
  // ends lie 119 either side of the face's centre at a height of about 730, and t = 0.5 is the
  // top, on the centre line at 788.
  double a = M_PI * (0.12 + 0.76 * t);
  *x = p::FACE_CX - 128 * std::cos(a);
  *y = 696 + 92 * std::sin(a);
}

void crown(cairo_t* cr, const Colour& m, const Colour& g, int points, double height, bool hearts) {
  cairo_new_path(cr);
  double x, y;
  bandPoint(0, &x, &y);
  cairo_move_to(cr, x, y);
  // Even steps are peaks and odd ones valleys at 0.45 of the height, so `points` valleys lie
  // between points + 1 peaks. The sine factor makes the crown taller in the middle: with a height
  // of 70, the end peaks rise 52.5, and a peak at t = 0.5 would rise the full 70.
  for (int i = 0; i <= points * 2; ++i) {
    double t = static_cast<double>(i) / (points * 2);
    bandPoint(t, &x, &y);
    double up = i % 2 ? height * 0.45 : height;
    cairo_line_to(cr, x, y + up * (0.75 + 0.25 * std::sin(t * M_PI)));
  }
  // Goes back along the band in the other direction, 4 lower, so that the closed outline is a
  // solid strip under the points.
  for (int i = 20; i >= 0; --i) {
    bandPoint(i / 20.0, &x, &y);
    cairo_line_to(cr, x, y - 4);
  }
  cairo_close_path(cr);
  draw::fillShaded(cr, m, 3);
  for (int i = 0; i <= 20; ++i) {
    bandPoint(i / 20.0, &x, &y);
    if (i == 0)
      cairo_move_to(cr, x, y + 10);
    else
      cairo_line_to(cr, x, y + 10);
  }
  draw::outline(cr, m.darker(0.3), 4);
  for (int i = 0; i <= points * 2; i += 2) {
    bandPoint(static_cast<double>(i) / (points * 2), &x, &y);
    // Repeats the peak formula of the outline above. If one changes, the other must too, or the
    // ornaments come off the tips.
    double top = y + height * (0.75 + 0.25 * std::sin(static_cast<double>(i) / (points * 2) * M_PI));
    if (hearts) {
      draw::heart(cr, x, top + 4, 9);
      draw::fillShaded(cr, g, 1.5);
    } else {
      draw::pearl(cr, x, top + 3, 6, Colour::hex(0xfff8f0));
    }
  }
  for (int i = 1; i < points * 2; i += 2) {
    bandPoint(static_cast<double>(i) / (points * 2), &x, &y);
    // With an odd number of points the middle valley has i equal to points and gets the full gem
    // colour: i = 5 of 1, 3, 5, 7, 9. With an even number the middle is a peak, so all the gems
    // here are the paler mix.
    draw::gem(cr, x, y + 22, 9, i == points ? g : g.mix(Colour::hex(0xffffff), 0.2));
  }
  draw::gloss(cr, p::FACE_CX - 40, 800, 30, 8, 0.5);
}

void tiara(cairo_t* cr, const Colour& m, const Colour& g, bool stars) {
  double x, y;
  cairo_new_path(cr);
  for (int i = 0; i <= 30; ++i) {
    bandPoint(i / 30.0, &x, &y);
    // Cubing the sine keeps the sides low and gathers the height in the middle: 60 at t = 0.5 but
    // about 21 at t = 0.25. It is zero at t = 0, so the starting point needs no lift.
    double lift = 60 * std::pow(std::sin(i / 30.0 * M_PI), 3);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y + lift);
  }
  for (int i = 30; i >= 0; --i) {
    bandPoint(i / 30.0, &x, &y);
    cairo_line_to(cr, x, y - 6);
  }
  cairo_close_path(cr);
  draw::fillShaded(cr, m, 3);
  // Filigree loops.
  for (int i = 1; i < 8; ++i) {
    bandPoint(i / 8.0, &x, &y);
    double lift = 60 * std::pow(std::sin(i / 8.0 * M_PI), 3);
    // Follows the lift, so the loops grow with the tiara. The middle one is centred 33 up with a
    // radius of 21, and so stays between 12 and 54 of the 60 available.
    draw::ellipse(cr, x, y + lift * 0.55, 9, 6 + lift * 0.25);
    draw::outline(cr, m.darker(0.35), 2.5);
  }
  bandPoint(0.5, &x, &y);
  if (stars) {
    draw::star(cr, x, y + 66, 26, 11, 5);
    draw::fillShaded(cr, g, 2.5);
  } else {
    draw::gem(cr, x, y + 46, 20, g);
  }
  // Skips 4, where the large centre stone or star stands.
  for (int i : {2, 3, 5, 6}) {
    bandPoint(i / 8.0, &x, &y);
    draw::gem(cr, x, y + 12, 7, g.lighter(0.2));
  }
  draw::sparkle(cr, p::FACE_CX + 60, 830, 12, Colour::hex(0xffffff, 0.95));
}

void wreath(cairo_t* cr, int n) {
  double x, y;
  for (int i = 0; i <= 12; ++i) {
    bandPoint(i / 12.0, &x, &y);
    // Without the save and restore, the shift and turn of one leaf would add to those of the next.
    // The leaf is drawn 14 out from the origin, so it turns about its inner end on the band.
    cairo_save(cr);
    cairo_translate(cr, x, y + 6);
    cairo_rotate(cr, i * 0.7);
    draw::ellipse(cr, 14, 0, 14, 6);
    draw::fillShaded(cr, Colour::hex(0x59b86b), 1.5);
    cairo_restore(cr);
  }
  for (int i = 0; i <= 8; ++i) {
    bandPoint(i / 8.0, &x, &y);
    // Nine flowers step through the nine gem colours, so each colour appears once and n just
    // decides which comes first.
    Colour petal = GEMS[(n + i) % 9].lighter(0.3);
    for (int k = 0; k < 5; ++k) {
      double a = k * 2 * M_PI / 5;
      draw::ellipse(cr, x + 10 * std::cos(a), y + 10 + 10 * std::sin(a), 8, 8);
      draw::fillShaded(cr, petal, 1.5);
    }
    draw::ellipse(cr, x, y + 10, 6, 6);
    draw::fillShaded(cr, Colour::hex(0xffe14f), 1.5);
  }
}

void bowBand(cairo_t* cr, const Colour& c) {
  double x, y;
  cairo_new_path(cr);
  for (int i = 0; i <= 20; ++i) {
    bandPoint(i / 20.0, &x, &y);
    if (i == 0)
      cairo_move_to(cr, x, y + 6);
    else
      cairo_line_to(cr, x, y + 6);
  }
  draw::outline(cr, c.darker(0.4), 16);
  cairo_new_path(cr);
  for (int i = 0; i <= 20; ++i) {
    bandPoint(i / 20.0, &x, &y);
    if (i == 0)
      cairo_move_to(cr, x, y + 6);
    else
      cairo_line_to(cr, x, y + 6);
  }
  // Lies over the wider, darker stroke of the same line and leaves a border of 2 on either side.
  draw::outline(cr, c, 12);
  bandPoint(0.72, &x, &y);
  for (int side : {-1, 1}) {
    cairo_move_to(cr, x, y + 16);
    cairo_curve_to(cr, x + side * 60, y + 70, x + side * 70, y - 20, x, y + 16);
    cairo_close_path(cr);
    draw::fillShaded(cr, c, 3);
  }
  // The knot goes on last, over the point where both loops start and end.
  draw::ellipse(cr, x, y + 16, 12, 11);
  draw::fillShaded(cr, c.darker(0.1), 2.5);
}

void necklace(cairo_t* cr, int n, double cx, double top, double halfWidth, double depth, double s) {
  const int kind = (n - 1) % 6;
  const Colour m = metal(n), g = gem(n + 2);
  // `extra` makes a second curve from the same necklace: a positive value hangs deeper and starts
  // wider, a negative one sits higher and narrower.
  auto curve = [&](double extra) {
    cairo_move_to(cr, cx - halfWidth - extra * 0.3, top);
    cairo_curve_to(cr, cx - halfWidth * 0.8, top - depth - extra, cx + halfWidth * 0.8, top - depth - extra,
                   cx + halfWidth + extra * 0.3, top);
  };
  // Gives the point at t on the line drawn by curve(extra). It repeats that curve's control
  // points, so a change to one must be made in the other or the stones leave the chain.
  auto along = [&](double t, double extra, double* x, double* y) {
    double u = 1 - t;
    double x0 = cx - halfWidth - extra * 0.3, x1 = cx - halfWidth * 0.8, x2 = cx + halfWidth * 0.8,
           x3 = cx + halfWidth + extra * 0.3;
    double y0 = top, y1 = top - depth - extra;
    *x = u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3;
    *y = u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y1 + t * t * t * y0;
  };
  double bx, by;
  switch (kind) {
    case 0:  // pearls
      for (int i = 0; i <= 18; ++i) {
        along(i / 18.0, 0, &bx, &by);
        draw::pearl(cr, bx, by, 5.5 * s, Colour::hex(0xfff6ee));
      }
      break;
    case 1:  // chain with a heart
      curve(0);
      chain(cr, m, 3 * s);
      // A cubic with both inner points `depth` below its ends sinks to 0.75 of that at the middle.
      // For the close-up, 318 - 52.5 = 265.5 is the bottom of the chain, and the heart's position
      // is 28.8 lower still.
      draw::heart(cr, cx, top - depth * 0.75 - 16 * s, 16 * s);
      draw::fillShaded(cr, g, 2 * s);
      break;
    case 2:  // big gem pendant
      curve(0);
      chain(cr, m, 3 * s);
      draw::gem(cr, cx, top - depth * 0.75 - 18 * s, 17 * s, g);
      break;
    case 3:  // choker of gems
      // With a depth of 70 the extra is -31.5, so the middle sags about 29 instead of 52.5 and
      // each end moves in by about 9.
      curve(-depth * 0.45);
      chain(cr, m.darker(0.1), 9 * s);
      for (int i = 1; i < 8; ++i) {
        along(i / 8.0, -depth * 0.45, &bx, &by);
        draw::gem(cr, bx, by, 5.5 * s, g);
      }
      break;
    case 4:  // two strands
      curve(0);
      chain(cr, m, 2.5 * s);
      curve(depth * 0.35);
      chain(cr, m, 2.5 * s);
      for (int i = 1; i < 6; ++i) {
        along(i / 6.0, depth * 0.35, &bx, &by);
        draw::gem(cr, bx, by, 5 * s, gem(n + i));
      }
      break;
    default:  // star pendant
      curve(0);
      chain(cr, m, 3 * s);
      draw::star(cr, cx, top - depth * 0.75 - 18 * s, 18 * s, 8 * s, 5);
      draw::fillShaded(cr, g, 2 * s);
      break;
  }
}

}  // namespace

void drawEarrings(cairo_t* cr, int n) {
  for (int side : {-1, 1}) earring(cr, n, p::FACE_CX + side * p::EAR_LOBE_X, p::EAR_LOBE_Y, 1.25);
}

void drawHeadwear(cairo_t* cr, int n) {
  // Just the last two kinds take this metal, as the others name their own or use none.
  const Colour m = metal(n), g = gem(n);
  switch ((n - 1) % 8) {
    case 0:
      crown(cr, GOLD, g, 5, 70, false);
      break;
    case 1:
      tiara(cr, SILVER, g, false);
      break;
    case 2:
      wreath(cr, n);
      break;
    case 3:
      crown(cr, ROSE, Colour::hex(0xff4f7b), 4, 56, true);
      break;
    case 4:
      tiara(cr, GOLD, g, true);
      break;
    case 5:
      bowBand(cr, gem(n + 1));
      break;
    case 6:
      crown(cr, m, g, 7, 50, false);
      break;
    default:
      tiara(cr, m, g, n % 2);
      break;
  }
}

void drawNecklaceCloseUp(cairo_t* cr, int n) { necklace(cr, n, p::FACE_CX, 318, 64, 70, 1.8); }

void drawNecklaceOnModel(cairo_t* cr, int n) {
  // Carries the face's centre line from close-up points into the model layer. The other numbers
  // below are set separately from the close-up's, so a change there does not carry over here.
  const double bx = p::MAKEUP_ON_MODEL.x + p::FACE_CX * p::MAKEUP_SCALE;
  necklace(cr, n, bx, 771, 24, 28, 0.62);
}

}  // namespace content::jewels
