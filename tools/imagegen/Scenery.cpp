/*
 * Paints full-screen pictures on a cairo context whose y axis points up, so y = 0 is the floor and
 * h the ceiling. background() hands the size to one of five room painters, while loadingScreen()
 * builds its own backdrop and then calls title(). Everything is layered back to front on the
 * shared context: each step builds a path, fills or strokes it, and later steps cover earlier
 * ones, so the order of calls is the depth order. Many sizes are fractions of w and h, but others
 * are fixed points and do not scale with the picture.
 */
#include "Scenery.h"

#include <cmath>

#include "Draw.h"

namespace content::scenery {

using draw::set;

namespace {

// Fills the full-width band from y0 to y1, with bottom at y0 and top at y1. Destroying the pattern
// here only drops this function's reference, as the context holds its own after cairo_set_source.
// The fill takes in whatever path is pending, so call it with none open.
void vertical(cairo_t* cr, double w, double y0, double y1, const Colour& bottom, const Colour& top) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, bottom.r, bottom.g, bottom.b);
  cairo_pattern_add_color_stop_rgb(g, 1, top.r, top.g, top.b);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, 0, y0, w, y1 - y0);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// The alpha falls to 0 exactly at radius r, where the filled circle ends, so the halo has no
// visible rim. As cairo_arc joins on to an existing current point, no path may be pending here
// either.
void glow(cairo_t* cr, double x, double y, double r, const Colour& c, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void fairyLights(cairo_t* cr, double w, double y, double sag) {
  cairo_move_to(cr, -10, y);
  cairo_curve_to(cr, w * 0.3, y - sag, w * 0.7, y - sag, w + 10, y);
  draw::outline(cr, Colour::hex(0x6a4a5a, 0.6), 2);
  const Colour bulbs[] = {Colour::hex(0xfff08a), Colour::hex(0xff9fc8), Colour::hex(0x9fe0ff)};
  for (int i = 0; i <= 12; ++i) {
    double t = i / 12.0, u = 1 - t;
    // The x of the wire's own cubic curve at t, using the same four control points as the curve
    // above, so keep the two in step. At t = 0.5 it gives w / 2.
    double x = u * u * u * -10 + 3 * u * u * t * w * 0.3 + 3 * u * t * t * w * 0.7 + t * t * t * (w + 10);
    double yy = y - 3 * u * t * sag * 1.0 * (u + t) * 0.75;
    glow(cr, x, yy - 8, 18, bulbs[i % 3], 0.5);
    draw::ellipse(cr, x, yy - 8, 5, 7);
    draw::fillFlat(cr, bulbs[i % 3]);
  }
}

// x is the middle of the pot and y its underside. Seven leaves turn about one pivot 56 * s up,
// just inside the 60 * s tall pot, at (i - 3) * 0.35 radians, so leaf 3 stands upright. The save
// and restore around each leaf keep the turns from adding up.
void plant(cairo_t* cr, double x, double y, double s) {
  draw::roundRect(cr, x - 34 * s, y, 68 * s, 60 * s, 10 * s);
  draw::fillShaded(cr, Colour::hex(0xffffff), 2.5 * s);
  for (int i = 0; i < 7; ++i) {
    double a = M_PI / 2 + (i - 3) * 0.35;
    cairo_save(cr);
    cairo_translate(cr, x, y + 56 * s);
    cairo_rotate(cr, a - M_PI / 2);
    draw::ellipse(cr, 0, 50 * s, 13 * s, 48 * s);
    draw::fillShaded(cr, Colour::hex(0x5cc07a), 2 * s);
    cairo_restore(cr);
  }
}

void shelfWithBottles(cairo_t* cr, double x, double y, double width) {
  draw::roundRect(cr, x, y, width, 12, 4);
  draw::fillShaded(cr, Colour::hex(0xf3e2cc), 2);
  const unsigned colours[] = {0xff9fc0, 0x9fd8ff, 0xc8a2ff, 0xffd166, 0x7fe0b8};
  for (int i = 0; i < 5; ++i) {
    // Centres run from 16 inside the left end to 16 inside the right. A width of 120 puts them 22
    // apart, so the 24 wide bottles overlap slightly. Heights repeat 36, 48, 60, and bottles stand
    // on the board's top at y + 12.
    double bx = x + 16 + i * (width - 32) / 4, bh = 36 + (i % 3) * 12;
    draw::roundRect(cr, bx - 12, y + 12, 24, bh, 8);
    draw::fillShaded(cr, Colour::hex(colours[i]), 2);
    draw::roundRect(cr, bx - 6, y + 12 + bh, 12, 10, 3);
    draw::fillShaded(cr, Colour::hex(0xffffff), 1.5);
  }
}

void spaRoom(cairo_t* cr, double w, double h) {
  vertical(cr, w, 0, h, Colour::hex(0xffc9dc), Colour::hex(0xfff0f5));
  // Wallpaper: soft stripes and hearts.
  for (double x = 0; x < w; x += 64) {
    cairo_rectangle(cr, x, 0, 32, h);
    set(cr, Colour::hex(0xffffff, 0.18));
    cairo_fill(cr);
  }
  draw::Random r(1);
  for (double y = 40; y < h; y += 90)
    for (double x = 48; x < w; x += 128) {
      // Odd rows shift by 64, half the 128 spacing, to stagger the hearts: y = 40 gives row 0, y =
      // 130 gives row 1.
      draw::heart(cr, x + (static_cast<int>(y / 90) % 2) * 64, y, 7);
      draw::fillFlat(cr, Colour::hex(0xff9fc0, 0.35));
    }
  // A window of soft light behind the head.
  double cx = w / 2, cy = h * 0.62;
  glow(cr, cx, cy, w * 0.55, Colour::hex(0xffffff), 0.7);
  // A corner radius of half the width turns the ends into half circles. The window spans y = 300
  // to h - 120, so h has to be well above 420.
  draw::roundRect(cr, cx - w * 0.36, 300, w * 0.72, h - 420, w * 0.36);
  draw::fillFlat(cr, Colour::hex(0xdff3ff, 0.55));
  draw::roundRect(cr, cx - w * 0.36, 300, w * 0.72, h - 420, w * 0.36);
  draw::outline(cr, Colour::hex(0xffffff), 14);
  draw::roundRect(cr, cx - w * 0.36, 300, w * 0.72, h - 420, w * 0.36);
  draw::outline(cr, Colour::hex(0xf3b3c8), 4);
  fairyLights(cr, w, h - 30, 70);
  shelfWithBottles(cr, 14, h * 0.5, 120);
  shelfWithBottles(cr, w - 134, h * 0.58, 120);
  plant(cr, 60, 250, 1.0);
  plant(cr, w - 60, 250, 1.0);
  // Counter along the bottom (mostly under the bench).
  vertical(cr, w, 0, 260, Colour::hex(0xe8a0b8), Colour::hex(0xf8c8d8));
  cairo_rectangle(cr, 0, 252, w, 10);
  draw::fillFlat(cr, Colour::hex(0xffffff));
}

// x0 is the outer edge at the wall and x1 the inner, free edge. side is 1 for the left curtain and
// -1 for the right, which mirrors every sideways bulge. The fold positions need no such sign,
// because x1 - x0 is already negative on the right.
void curtain(cairo_t* cr, double x0, double x1, double h, int side) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, h);
  cairo_line_to(cr, x1, h);
  cairo_curve_to(cr, x1 - side * 30, h * 0.6, x1 + side * 40, h * 0.35, x1 - side * 10, 0);
  cairo_line_to(cr, x0, 0);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xd0386a), 3);
  for (int i = 1; i < 4; ++i) {
    double x = x0 + (x1 - x0) * i / 4;
    cairo_move_to(cr, x, h);
    cairo_curve_to(cr, x - side * 10, h * 0.6, x + side * 20, h * 0.3, x, 0);
  }
  draw::outline(cr, Colour::hex(0xa0204a, 0.6), 4);
  draw::ellipse(cr, x1 - side * 6, h * 0.45, 14, 22);
  draw::fillShaded(cr, Colour::hex(0xf5c542), 2);
}

void dressingRoom(cairo_t* cr, double w, double h) {
  vertical(cr, w, 0, h, Colour::hex(0xd8c0ff), Colour::hex(0xf6eeff));
  for (double x = 20; x < w; x += 80)
    for (double y = 300; y < h; y += 80) {
      draw::star(cr, x + (static_cast<int>(y / 80) % 2) * 40, y, 6, 2.5, 4);
      draw::fillFlat(cr, Colour::hex(0xffffff, 0.6));
    }
  double cx = w / 2;
  glow(cr, cx, h * 0.55, w * 0.6, Colour::hex(0xffffff), 0.6);
  // Golden arch.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w * 0.38, 200);
  cairo_line_to(cr, cx - w * 0.38, h * 0.72);
  // Going from M_PI down to 0 passes through M_PI / 2, which is the top when y points up.
  // cairo_arc would take the lower half instead.
  cairo_arc_negative(cr, cx, h * 0.72, w * 0.38, M_PI, 0);
  cairo_line_to(cr, cx + w * 0.38, 200);
  draw::outline(cr, Colour::hex(0xf5c542), 16);
  curtain(cr, 0, w * 0.2, h, 1);
  curtain(cr, w, w * 0.8, h, -1);
  // Floor and rug.
  vertical(cr, w, 0, 220, Colour::hex(0xb07a5a), Colour::hex(0xd8a880));
  draw::ellipse(cr, cx, 120, w * 0.46, 70);
  draw::fillShaded(cr, Colour::hex(0xff8fb8), 3);
  draw::ellipse(cr, cx, 120, w * 0.38, 52);
  draw::outline(cr, Colour::hex(0xffffff, 0.8), 4);
  // Spotlights from above.
  for (int side : {-1, 1}) {
    cairo_move_to(cr, cx + side * w * 0.3, h);
    cairo_line_to(cr, cx + side * 40, 120);
    cairo_line_to(cr, cx + side * 200, 120);
    cairo_close_path(cr);
    draw::fillFlat(cr, Colour::hex(0xffffff, 0.12));
  }
}

void snowyNight(cairo_t* cr, double w, double h) {
  vertical(cr, w, 0, h, Colour::hex(0x6a70d8), Colour::hex(0x1a1c5a));
  draw::Random r(3);
  for (int i = 0; i < 90; ++i) {
    // Separate declarators fix the order of the random draws as x, y, size, then opacity below.
    // Changing that order or the seed rearranges the sky.
    double x = r.range(0, w), y = r.range(h * 0.4, h), s = r.range(1, 3);
    draw::ellipse(cr, x, y, s, s);
    draw::fillFlat(cr, Colour::hex(0xffffff, r.range(0.5, 1)));
  }
  glow(cr, w * 0.78, h * 0.86, 120, Colour::hex(0xfff6d0), 0.5);
  draw::ellipse(cr, w * 0.78, h * 0.86, 44, 44);
  draw::fillFlat(cr, Colour::hex(0xfff8e0));
  // Castle silhouette on the hill.
  Colour castle = Colour::hex(0x8a7ae0);
  double base = h * 0.42, cx = w * 0.62;
  // The main block and five towers gather in one path that is filled once, as a single silhouette.
  // Tower heights are 170, 230, 290, 230, 170.
  cairo_rectangle(cr, cx - 120, base, 240, 130);
  for (int i = -2; i <= 2; ++i) {
    double tx = cx + i * 62, th = 170 + (2 - std::abs(i)) * 60;
    cairo_rectangle(cr, tx - 20, base, 40, th);
    cairo_move_to(cr, tx - 28, base + th);
    cairo_line_to(cr, tx, base + th + 50);
    cairo_line_to(cr, tx + 28, base + th);
    cairo_close_path(cr);
  }
  draw::fillFlat(cr, castle);
  // Windows need their own loop, since drawing them in the first would disturb the path still
  // being gathered. tx and th must match that loop or the windows leave their towers.
  for (int i = -2; i <= 2; ++i) {
    double tx = cx + i * 62, th = 170 + (2 - std::abs(i)) * 60;
    draw::roundRect(cr, tx - 7, base + th - 50, 14, 22, 7);
    draw::fillFlat(cr, Colour::hex(0xffe88a));
    glow(cr, tx, base + th - 40, 24, Colour::hex(0xffe88a), 0.4);
  }
  // Snowy hills and pines.
  cairo_move_to(cr, 0, h * 0.46);
  // This edge stays just above h * 0.42 all the way across, so the hill hides the castle's flat
  // base.
  cairo_curve_to(cr, w * 0.3, h * 0.5, w * 0.6, h * 0.38, w, h * 0.44);
  cairo_line_to(cr, w, 0);
  cairo_line_to(cr, 0, 0);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xe8f0ff), 0);
  for (int i = 0; i < 6; ++i) {
    double x = 30 + i * (w - 60) / 5, y = h * 0.36 - (i % 2) * 40, s = 0.8 + (i % 3) * 0.2;
    // Three tiers from the bottom up, with half widths 40, 31 and 22 times s. Each starts 36 * s
    // above the last but is 70 * s tall, so it overlaps the tier below.
    for (int k = 0; k < 3; ++k) {
      cairo_move_to(cr, x - (40 - k * 9) * s, y + k * 36 * s);
      cairo_line_to(cr, x, y + (70 + k * 36) * s);
      cairo_line_to(cr, x + (40 - k * 9) * s, y + k * 36 * s);
      cairo_close_path(cr);
      draw::fillShaded(cr, Colour::hex(0x3a9a7a), 2);
    }
  }
  // The top colour equals the hill's fill colour, so the foreground snow blends in at h * 0.25.
  vertical(cr, w, 0, h * 0.25, Colour::hex(0xffffff), Colour::hex(0xe8f0ff));
}

void throneHall(cairo_t* cr, double w, double h) {
  vertical(cr, w, 0, h, Colour::hex(0xc070c0), Colour::hex(0xffd0ec));
  double cx = w / 2;
  // Columns.
  for (int side : {-1, 1})
    for (int k = 0; k < 2; ++k) {
      // Columns stand 0.3 and 0.46 of the width from the middle on both sides. Their feet at h *
      // 0.25 vanish under the floor, painted later up to h * 0.3.
      double x = cx + side * (w * 0.3 + k * w * 0.16);
      draw::roundRect(cr, x - 26, h * 0.25, 52, h * 0.75, 8);
      draw::fillShaded(cr, Colour::hex(0xfff4fa), 2.5);
      for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, x - 26 + i * 13, h * 0.25);
        cairo_line_to(cr, x - 26 + i * 13, h);
      }
      draw::outline(cr, Colour::hex(0xe8c8dc), 2);
    }
  // Banners.
  for (int side : {-1, 1}) {
    double x = cx + side * w * 0.22;
    cairo_move_to(cr, x - 34, h);
    cairo_line_to(cr, x - 34, h * 0.7);
    cairo_line_to(cr, x, h * 0.66);
    cairo_line_to(cr, x + 34, h * 0.7);
    cairo_line_to(cr, x + 34, h);
    cairo_close_path(cr);
    draw::fillShaded(cr, Colour::hex(0xd0386a), 2.5);
    draw::star(cr, x, h * 0.78, 16, 7, 5);
    draw::fillFlat(cr, Colour::hex(0xf5c542));
  }
  // Chandelier.
  glow(cr, cx, h * 0.88, 160, Colour::hex(0xfff6d0), 0.6);
  for (int i = -3; i <= 3; ++i) {
    // Each step away from the middle lowers the candle by 6, so the outermost hang 18 below the
    // centre one.
    draw::ellipse(cr, cx + i * 26, h * 0.86 - std::abs(i) * 6, 6, 10);
    draw::fillFlat(cr, Colour::hex(0xfff8d0));
  }
  cairo_move_to(cr, cx - 90, h * 0.84);
  cairo_curve_to(cr, cx - 40, h * 0.8, cx + 40, h * 0.8, cx + 90, h * 0.84);
  draw::outline(cr, Colour::hex(0xf5c542), 6);
  // Floor, carpet and the round stage the queens stand on.
  vertical(cr, w, 0, h * 0.3, Colour::hex(0xa0508a), Colour::hex(0xd890c0));
  cairo_move_to(cr, cx - 70, h * 0.3);
  cairo_line_to(cr, cx + 70, h * 0.3);
  cairo_line_to(cr, cx + 200, 0);
  cairo_line_to(cr, cx - 200, 0);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xe0304a), 0);
  // Painted over the carpet. Its top edge reaches h * 0.29, just short of the floor's end at h *
  // 0.3.
  draw::ellipse(cr, cx, h * 0.2, w * 0.47, h * 0.09);
  draw::fillShaded(cr, Colour::hex(0xffe0f0), 3);
  draw::ellipse(cr, cx, h * 0.21, w * 0.42, h * 0.07);
  draw::outline(cr, Colour::hex(0xf5c542), 5);
}

void roseGarden(cairo_t* cr, double w, double h) {
  vertical(cr, w, 0, h, Colour::hex(0xffb07a), Colour::hex(0x8a70d8));
  glow(cr, w * 0.5, h * 0.55, w * 0.6, Colour::hex(0xfff0a0), 0.7);
  draw::ellipse(cr, w * 0.5, h * 0.55, 70, 70);
  draw::fillFlat(cr, Colour::hex(0xfff4c0));
  // Clouds.
  for (int i = 0; i < 3; ++i) {
    double x = w * (0.2 + i * 0.3), y = h * (0.8 - i * 0.05);
    for (int k = 0; k < 4; ++k) {
      draw::ellipse(cr, x + k * 26 - 40, y + (k % 2) * 10, 30, 20);
      draw::fillFlat(cr, Colour::hex(0xffffff, 0.75));
    }
  }
  // Hedges with roses.
  for (int layer = 0; layer < 2; ++layer) {
    // Layer 0 is the pale, far hedge at h * 0.42; layer 1 is the darker, near one at h * 0.3 and
    // must be painted second.
    double top = h * (0.42 - layer * 0.12);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, top);
    // Eight relative bumps of w / 8 end exactly at x = w, each rising 22.5 points, three quarters
    // of its control height.
    for (int i = 0; i < 8; ++i) cairo_rel_curve_to(cr, w / 32, 30, w / 16, 30, w / 8, 0);
    cairo_line_to(cr, w, 0);
    cairo_close_path(cr);
    draw::fillShaded(cr, layer ? Colour::hex(0x3a9a5a) : Colour::hex(0x5ab870), 2);
    // A different seed per layer keeps the two hedges from repeating the same rose positions.
    draw::Random r(10 + layer);
    for (int i = 0; i < 14; ++i) {
      double x = r.range(10, w - 10), y = top - r.range(10, 90);
      for (int k = 0; k < 5; ++k) {
        double a = k * 2 * M_PI / 5;
        draw::ellipse(cr, x + 7 * std::cos(a), y + 7 * std::sin(a), 7, 7);
        draw::fillShaded(cr, layer ? Colour::hex(0xff5a7a) : Colour::hex(0xff9fc0), 1);
      }
      draw::ellipse(cr, x, y, 4, 4);
      draw::fillFlat(cr, Colour::hex(0xffe14f));
    }
  }
  // Path.
  cairo_move_to(cr, w / 2 - 40, h * 0.3);
  cairo_line_to(cr, w / 2 + 40, h * 0.3);
  cairo_line_to(cr, w / 2 + 220, 0);
  cairo_line_to(cr, w / 2 - 220, 0);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xf3e2cc), 0);
}

}  // namespace

// Any k outside 1 to 4, not just 5, gives the rose garden. Nothing is clipped to w x h here, and
// some shapes run past the edges.
void background(cairo_t* cr, int k, double w, double h) {
  switch (k) {
    case 1:
      spaRoom(cr, w, h);
      break;
    case 2:
      dressingRoom(cr, w, h);
      break;
    case 3:
      snowyNight(cr, w, h);
      break;
    case 4:
      throneHall(cr, w, h);
      break;
    default:
      roseGarden(cr, w, h);
      break;
  }
}

void title(cairo_t* cr, double cx, double cy, double width) {
  // The layout is designed for a width of 600, and s scales every offset and size: a width of 300
  // gives 0.5. The crown uses a scaled context, but the lettering comes after the restore and so
  // multiplies by s itself.
  const double s = width / 600;
  // A crown over the lettering.
  cairo_save(cr);
  cairo_translate(cr, cx, cy + 52 * s);
  cairo_scale(cr, s, s);
  cairo_move_to(cr, -50, -10);
  cairo_line_to(cr, -56, 30);
  cairo_line_to(cr, -28, 10);
  cairo_line_to(cr, 0, 40);
  cairo_line_to(cr, 28, 10);
  cairo_line_to(cr, 56, 30);
  cairo_line_to(cr, 50, -10);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xf5c542), 3);
  draw::gem(cr, 0, 8, 9, Colour::hex(0xff4f7b));
  cairo_restore(cr);
  // Each word is drawn twice at the same spot: first with a wide rim, then in its own colour on
  // top. The plain pass has to come second.
  draw::text(cr, "Royal Glam", cx, cy + 8 * s, 76 * s, Colour::hex(0xffffff), Colour::hex(0xd0386a), 14 * s);
  draw::text(cr, "Royal Glam", cx, cy + 8 * s, 76 * s, Colour::hex(0xff7fb0));
  draw::text(cr, "SALON", cx, cy - 52 * s, 54 * s, Colour::hex(0xffffff), Colour::hex(0x8a4ad0), 12 * s);
  draw::text(cr, "SALON", cx, cy - 52 * s, 54 * s, Colour::hex(0xc8a2ff));
  draw::sparkle(cr, cx - 250 * s, cy + 40 * s, 16 * s, Colour::hex(0xffffff));
  draw::sparkle(cr, cx + 240 * s, cy - 30 * s, 12 * s, Colour::hex(0xffffff));
}

void loadingScreen(cairo_t* cr, bool qev, double w, double h) {
  Colour a = qev ? Colour::hex(0x7fe0d8) : Colour::hex(0xffb3d0),
         b = qev ? Colour::hex(0x4a6ae0) : Colour::hex(0xb48aff);
  // The outer radius, 0.8 of the longer side, exceeds half the diagonal, at most about 0.71 of it,
  // so the blend reaches every corner. cairo_paint covers the whole clip, not just w x h.
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.6, 10, w / 2, h * 0.5, std::max(w, h) * 0.8);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Rays.
  for (int i = 0; i < 16; ++i) {
    // Wedges of M_PI / 16 every M_PI / 8 leave gaps as wide as the rays. Their length of 2000 must
    // reach past the farthest corner.
    double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
    cairo_move_to(cr, w / 2, h * 0.58);
    cairo_line_to(cr, w / 2 + 2000 * std::cos(a0), h * 0.58 + 2000 * std::sin(a0));
    cairo_line_to(cr, w / 2 + 2000 * std::cos(a1), h * 0.58 + 2000 * std::sin(a1));
    cairo_close_path(cr);
    draw::fillFlat(cr, Colour::hex(0xffffff, 0.08));
  }
  draw::Random r(qev ? 4 : 5);
  for (int i = 0; i < 30; ++i)
    draw::sparkle(cr, r.range(0, w), r.range(0, h), r.range(4, 12), Colour::hex(0xffffff, 0.8));
  // The title takes 85% of the width but stops growing at 600: w = 400 gives 340, w = 1000 gives
  // 600. The studio line's size and distance below follow from tw.
  double tw = std::min(w * 0.85, 600.0);
  title(cr, w / 2, h * 0.62, tw);
  draw::text(cr, qev ? "QEV Games" : "ZUM Studio", w / 2, h * 0.62 - tw * 0.3, tw * 0.06,
             Colour::hex(0xffffff));
  draw::text(cr, "Loading...", w / 2, h * 0.3, std::min(w, h) * 0.07, Colour::hex(0xffffff), b.darker(0.3),
             std::min(w, h) * 0.012);
}

}  // namespace content::scenery
