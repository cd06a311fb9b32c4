/*
 * Paints the menu, sharing, rating and more-games pictures into a cairo context whose y axis grows
 * upwards. paintMenus picks a painter from the entry's path: the share, rateus and moregames
 * folders are matched by file name, and what is left under menu/ by the number its file name
 * starts with. The small helpers split into two kinds. Some, such as arrow and speaker, only lay
 * down a path, and the caller must paint it next with glyphFill, which uses up the current path;
 * others, such as pill, panel and tile, paint finished shapes. Sizes follow from the entry's width
 * and height.
 */
#include <cmath>
#include <string>

#include "Draw.h"
#include "Icons.h"
#include "Jewels.h"
#include "Outfits.h"
#include "Painters.h"
#include "Placement.h"

namespace content {

namespace p = placement;
using draw::set;

namespace {

const Colour WHITE = Colour::hex(0xffffff), PINK = Colour::hex(0xff6fa8), PURPLE = Colour::hex(0xa070e8),
             GREEN = Colour::hex(0x4ccf6a), ORANGE = Colour::hex(0xffa53a), BLUE = Colour::hex(0x4fa3ff),
             RED = Colour::hex(0xff4f6a), GOLD = Colour::hex(0xf5c542);

// A glyph drawn in white with a soft dark edge, on a button.
void glyphFill(cairo_t* cr, const Colour& edge) {
  cairo_path_t* path = cairo_copy_path(cr);
  set(cr, edge.darker(0.35));
  cairo_set_line_width(cr, 5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_append_path(cr, path);
  set(cr, WHITE);
  cairo_fill(cr);
  cairo_path_destroy(path);
}
// Strokes the same path twice, dark and then white. The first pass is 4 wider, which leaves a dark
// edge of 2 on either side: a width of 6 gives 10 dark under 6 white. The line cap is whatever the
// caller has set.
void glyphStroke(cairo_t* cr, const Colour& edge, double width) {
  cairo_path_t* path = cairo_copy_path(cr);
  draw::outline(cr, edge.darker(0.35), width + 4);
  cairo_append_path(cr, path);
  draw::outline(cr, WHITE, width);
  cairo_path_destroy(path);
}

// Lays down the path only. dir is 1 for right or -1 for left and mirrors every x offset about cx;
// the tip lies 20 * s from the centre and the tail end as far on the other side, so the arrow is
// 40 * s long.
void arrow(cairo_t* cr, double cx, double cy, double s, int dir) {
  cairo_move_to(cr, cx + dir * 20 * s, cy);
  cairo_line_to(cr, cx - dir * 2 * s, cy + 20 * s);
  cairo_line_to(cr, cx - dir * 2 * s, cy + 9 * s);
  cairo_line_to(cr, cx - dir * 20 * s, cy + 9 * s);
  cairo_line_to(cr, cx - dir * 20 * s, cy - 9 * s);
  cairo_line_to(cr, cx - dir * 2 * s, cy - 9 * s);
  cairo_line_to(cr, cx - dir * 2 * s, cy - 20 * s);
  cairo_close_path(cr);
}

// r is half the width of the cross, and the strokes are half of r thick, so r = 12 gives white
// bars 6 wide. The round cap is set here because glyphStroke leaves caps alone, and it stays set
// on the context afterwards.
void cross(cairo_t* cr, double cx, double cy, double r, const Colour& c) {
  cairo_move_to(cr, cx - r, cy - r);
  cairo_line_to(cr, cx + r, cy + r);
  cairo_move_to(cr, cx - r, cy + r);
  cairo_line_to(cr, cx + r, cy - r);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  glyphStroke(cr, c, r * 0.5);
}

// Lays down the path only: a small box at the left that widens into a cone on the right. The
// caller fills it.
void speaker(cairo_t* cr, double cx, double cy) {
  cairo_move_to(cr, cx - 20, cy - 8);
  cairo_line_to(cr, cx - 10, cy - 8);
  cairo_line_to(cr, cx + 4, cy - 20);
  cairo_line_to(cr, cx + 4, cy + 20);
  cairo_line_to(cr, cx - 10, cy + 8);
  cairo_line_to(cr, cx - 20, cy + 8);
  cairo_close_path(cr);
}

// Draws the round button first and its glyph over it. Numbers without a case here, such as 6,
// leave the picture untouched, and paintMenus still reports them as painted.
void menuButton(cairo_t* cr, int n, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
  // Glyph coordinates are written for a button of radius 40, so an 80 by 80 picture has s = 1 and
  // a 120 by 120 one s = 1.5.
  const double s = r / 40;
  switch (n) {
    case 4:
    case 5:
      draw::roundButton(cr, cx, cy, r, n == 5 ? GREEN : ORANGE);
      arrow(cr, cx, cy, s, n == 5 ? 1 : -1);
      glyphFill(cr, n == 5 ? GREEN : ORANGE);
      break;
    case 7:
      draw::roundButton(cr, cx, cy, r, BLUE);
      draw::roundRect(cr, cx - 20 * s, cy - 14 * s, 40 * s, 28 * s, 6 * s);
      // The hump joins the rounded body in one path, its base on the body's top edge. glyphFill
      // strokes both before filling both, so the white covers the dark line along the seam and the
      // two read as one shape.
      cairo_move_to(cr, cx - 8 * s, cy + 14 * s);
      cairo_line_to(cr, cx - 4 * s, cy + 20 * s);
      cairo_line_to(cr, cx + 6 * s, cy + 20 * s);
      cairo_line_to(cr, cx + 10 * s, cy + 14 * s);
      cairo_close_path(cr);
      glyphFill(cr, BLUE);
      draw::ellipse(cr, cx, cy - 1 * s, 9 * s, 9 * s);
      draw::fillFlat(cr, BLUE.darker(0.2));
      break;
    case 8:
      draw::roundButton(cr, cx, cy, r, PURPLE);
      // A house seen from the front: the roof's peak is at the top, and the notch between -4 * s
      // and 4 * s at the bottom is the door.
      cairo_move_to(cr, cx, cy + 20 * s);
      cairo_line_to(cr, cx + 22 * s, cy);
      cairo_line_to(cr, cx + 14 * s, cy);
      cairo_line_to(cr, cx + 14 * s, cy - 18 * s);
      cairo_line_to(cr, cx + 4 * s, cy - 18 * s);
      cairo_line_to(cr, cx + 4 * s, cy - 6 * s);
      cairo_line_to(cr, cx - 4 * s, cy - 6 * s);
      cairo_line_to(cr, cx - 4 * s, cy - 18 * s);
      cairo_line_to(cr, cx - 14 * s, cy - 18 * s);
      cairo_line_to(cr, cx - 14 * s, cy);
      cairo_line_to(cr, cx - 22 * s, cy);
      cairo_close_path(cr);
      glyphFill(cr, PURPLE);
      break;
    case 9:
      draw::roundButton(cr, cx, cy, r, ORANGE);
      // The arc leaves 0.8 radians open on the right, from -0.3 to 0.5. Its end at 0.5 lies near
      // (13.2, 7.2) * s from the centre, inside the triangle filled next, so the arrow head hides
      // the arc's cut end.
      cairo_arc(cr, cx, cy, 15 * s, 0.5, 2 * M_PI - 0.3);
      glyphStroke(cr, ORANGE, 6 * s);
      cairo_move_to(cr, cx + 14 * s, cy + 12 * s);
      cairo_line_to(cr, cx + 24 * s, cy + 4 * s);
      cairo_line_to(cr, cx + 8 * s, cy - 2 * s);
      cairo_close_path(cr);
      glyphFill(cr, ORANGE);
      break;
    case 10:
      draw::roundButton(cr, cx, cy, r, PINK.darker(0.1));
      cross(cr, cx, cy, 13 * s, PINK);
      break;
    case 11:
      draw::roundButton(cr, cx, cy, r, PINK);
      // Three bars 7 * s high, centred 12 * s apart, which leaves gaps of 5 * s. They gather in
      // one path, so a single glyphFill paints them all.
      for (int i = -1; i <= 1; ++i)
        draw::roundRect(cr, cx - 18 * s, cy + i * 12 * s - 3.5 * s, 36 * s, 7 * s, 3.5 * s);
      glyphFill(cr, PINK);
      break;
    case 12:
      draw::roundButton(cr, cx, cy, r, GOLD.darker(0.05));
      draw::star(cr, cx, cy - 1, 22 * s, 10 * s, 5);
      glyphFill(cr, GOLD);
      break;
    case 13:
      draw::roundButton(cr, cx, cy, r, BLUE);
      // i % 2 is the column and i / 2 the row. Squares of 15 * s at steps of 19 * s run from -17 *
      // s to 17 * s, so the grid is centred with gaps of 4 * s.
      for (int i = 0; i < 4; ++i)
        draw::roundRect(cr, cx - 17 * s + (i % 2) * 19 * s, cy - 17 * s + (i / 2) * 19 * s, 15 * s, 15 * s,
                        4 * s);
      glyphFill(cr, BLUE);
      break;
    case 14:
    case 15:
      draw::roundButton(cr, cx, cy, r, n == 14 ? GREEN : Colour::hex(0x9aa0aa));
      speaker(cr, cx - 4 * s, cy);
      glyphFill(cr, n == 14 ? GREEN : Colour::hex(0x9aa0aa));
      if (n == 14) {
        // The waves have radii 16 * s and 24 * s. Each is stroked before the next is begun,
        // because cairo_arc draws a straight line from the current point to its start and would
        // tie the two together.
        for (int k = 1; k <= 2; ++k) {
          cairo_arc(cr, cx + 2 * s, cy, (8 + k * 8) * s, -0.8, 0.8);
          glyphStroke(cr, GREEN, 3.5 * s);
        }
      } else {
        cross(cr, cx + 16 * s, cy, 7 * s, RED);
      }
      break;
    case 16:
      draw::roundButton(cr, cx, cy, r, Colour::hex(0x38c6c0));
      draw::roundRect(cr, cx - 22 * s, cy - 16 * s, 44 * s, 32 * s, 5 * s);
      glyphFill(cr, Colour::hex(0x38c6c0));
      // Drawn over the finished white card: two green hills with peaks at -4 * s and 10 * s, and a
      // gold disc above the right one.
      cairo_move_to(cr, cx - 18 * s, cy - 12 * s);
      cairo_line_to(cr, cx - 4 * s, cy + 4 * s);
      cairo_line_to(cr, cx + 4 * s, cy - 4 * s);
      cairo_line_to(cr, cx + 10 * s, cy + 2 * s);
      cairo_line_to(cr, cx + 18 * s, cy - 12 * s);
      cairo_close_path(cr);
      draw::fillFlat(cr, Colour::hex(0x5fd98a));
      draw::ellipse(cr, cx + 10 * s, cy + 8 * s, 4 * s, 4 * s);
      draw::fillFlat(cr, GOLD);
      break;
    default:
      break;
  }
}

// The coloured plate is inset by 3 and the pale face by 9, which leaves a rim 6 wide.
// categoryButton clips to the same face rectangle, so the two must change together.
void tile(cairo_t* cr, double w, double h, const Colour& c) {
  draw::softShadow(cr, w / 2, h / 2 - 3, w / 2, h / 2, 0.3);
  draw::roundRect(cr, 3, 3, w - 6, h - 6, 18);
  draw::fillShaded(cr, c, 3);
  draw::roundRect(cr, 9, 9, w - 18, h - 18, 13);
  // Runs from the top edge down, white at y = h and faintly pink at y = 0.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, h, 0, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.92, 0.96);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// category must be 0 to 7, since it indexes the eight colours unchecked; paintMenus ensures this
// by passing n - 19 only for n from 19 to 26.
void categoryButton(cairo_t* cr, int category, double w, double h) {
  // The x of the face's centre carried into the model's coordinates. The boxes for pieces worn on
  // the body are placed from it.
  constexpr double BX = p::MAKEUP_ON_MODEL.x + p::FACE_CX * p::MAKEUP_SCALE;
  const Colour colours[] = {PINK,   PURPLE, Colour::hex(0xd0386a), BLUE, GOLD, Colour::hex(0x38c6c0),
                            ORANGE, GREEN};
  tile(cr, w, h, colours[category]);
  cairo_save(cr);
  draw::roundRect(cr, 9, 9, w - 18, h - 18, 13);
  // Keeps the artwork off the coloured rim. The restore after the switch drops both the clip and
  // the transform set for the artwork, so the gloss is again placed in picture coordinates.
  cairo_clip(cr);
  switch (category) {
    case 0:
      // The first four numbers frame a part of the drawing in its own coordinates, the last four
      // the space inside the button. Here the frame is 560 wide from BX - 280, so the dress is
      // centred on BX.
      icons::fit(cr, BX - 280, 85, 560, 690, 12, 12, w - 24, h - 24);
      outfits::drawDress(cr, 1);
      break;
    case 1:
      icons::fit(cr, 0, -10, 108, 82, 12, 12, w - 24, h - 24);
      outfits::drawShoeProfile(cr, 1);
      break;
    case 2:
      icons::fit(cr, BX - 300, 95, 600, 700, 12, 12, w - 24, h - 24);
      outfits::drawCape(cr, 1);
      break;
    case 3:
      icons::fit(cr, BX - 95, 570, 190, 150, 12, 12, w - 24, h - 24);
      outfits::drawGloves(cr, 1);
      break;
    case 4:
      icons::fit(cr, BX - 30, 712, 60, 62, 12, 12, w - 24, h - 24);
      jewels::drawNecklaceOnModel(cr, 2);
      break;
    case 5:
      // Earrings and headwear are drawn in the close-up's face coordinates, not the model's, so
      // these two frames do not use BX. This one is centred on a lobe and reaches 98 below it and
      // 14 above.
      icons::fit(cr, p::FACE_CX - p::EAR_LOBE_X - 50, p::EAR_LOBE_Y - 98, 100, 112, 12, 12, w - 24, h - 24);
      jewels::drawEarrings(cr, 3);
      break;
    case 6:
      icons::fit(cr, 180, 680, 280, 200, 12, 12, w - 24, h - 24);
      jewels::drawHeadwear(cr, 1);
      break;
    default:
      icons::fit(cr, BX + 17, 400, 120, 420, 12, 12, w - 24, h - 24);
      outfits::drawSceptre(cr, 2);
      break;
  }
  cairo_restore(cr);
  draw::gloss(cr, w * 0.4, h * 0.8, w * 0.28, h * 0.07, 0.6);
}

// The coloured plate is inset by 4 and the pale face by 14, so the border is 10 wide. The inner
// radius shrinks with it: 40 outside gives 28 inside.
void panel(cairo_t* cr, double w, double h, const Colour& c, double radius) {
  draw::roundRect(cr, 4, 4, w - 8, h - 8, radius);
  draw::fillShaded(cr, c, 4);
  draw::roundRect(cr, 14, 14, w - 28, h - 28, radius * 0.7);
  draw::fillFlat(cr, Colour::hex(0xfff6fa));
}

void pill(cairo_t* cr, double w, double h, const Colour& c, const std::string& label) {
  draw::softShadow(cr, w / 2, h / 2 - 3, w / 2, h / 2, 0.3);
  // A radius of half the inset height makes the ends full half circles: h = 86 gives a body 80
  // high with radius 40.
  draw::roundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
  draw::fillShaded(cr, c, 3);
  draw::gloss(cr, w / 2, h * 0.72, w * 0.4, h * 0.14, 0.6);
  double size = draw::fitText(cr, label, w * 0.75, h * 0.5);
  draw::text(cr, label, w / 2, h / 2, size, WHITE, c.darker(0.4), size * 0.14);
}

// Five stars centred on cx at steps of 2.3 * r, so the row is 4 * 2.3 * r + 2 * r = 11.2 * r wide.
void stars(cairo_t* cr, double cx, double cy, double r) {
  for (int i = -2; i <= 2; ++i) {
    draw::star(cr, cx + i * r * 2.3, cy, r, r * 0.45, 5);
    draw::fillShaded(cr, GOLD, 2);
  }
}

void rateCard(cairo_t* cr, double w, double h, bool qev) {
  const Colour c = qev ? Colour::hex(0x38c6c0) : PINK;
  // Sizes come from the shorter side and heights on the card from h, so the art keeps its
  // proportions on both portrait and landscape cards.
  const double u = std::min(w, h);
  // Landscape cards keep their lines above the rate button, which sits low in the card.
  const double lift = w > h ? 0.08 : 0;
  panel(cr, w, h, c, 40);
  // A crowned heart over the question.
  draw::heart(cr, w / 2, h * 0.7, u * 0.12);
  draw::fillShaded(cr, Colour::hex(0xff4f7b), 3);
  draw::gloss(cr, w / 2 - u * 0.05, h * 0.73, u * 0.04, u * 0.025, 0.8);
  // The crown is placed by offsets in u from the heart's centre, which keeps it sitting on the
  // heart whatever the card's shape.
  cairo_move_to(cr, w / 2 - u * 0.08, h * 0.7 + u * 0.1);
  cairo_line_to(cr, w / 2 - u * 0.09, h * 0.7 + u * 0.17);
  cairo_line_to(cr, w / 2 - u * 0.04, h * 0.7 + u * 0.13);
  cairo_line_to(cr, w / 2, h * 0.7 + u * 0.19);
  cairo_line_to(cr, w / 2 + u * 0.04, h * 0.7 + u * 0.13);
  cairo_line_to(cr, w / 2 + u * 0.09, h * 0.7 + u * 0.17);
  cairo_line_to(cr, w / 2 + u * 0.08, h * 0.7 + u * 0.1);
  cairo_close_path(cr);
  draw::fillShaded(cr, GOLD, 2);
  double size = draw::fitText(cr, "Enjoying the salon?", w * 0.8, u * 0.09);
  // On a landscape card the lift moves this line from 0.47 to 0.55 of the height; the stars and
  // the line below rise by the same amount and keep their spacing.
  draw::text(cr, "Enjoying the salon?", w / 2, h * (0.47 + lift), size, c.darker(0.3));
  stars(cr, w / 2, h * (0.34 + lift), u * 0.055);
  double s2 = draw::fitText(cr, "Give us five stars!", w * 0.7, u * 0.06, false);
  draw::text(cr, "Give us five stars!", w / 2, h * (0.24 + lift), s2, Colour::hex(0x6a4a5a), Colour{}, 0,
             false);
}

void photoFrame(cairo_t* cr, double w, double h) {
  // The measures are for a frame 592 wide, so borders, gems and corners scale with the width,
  // while the height may vary freely.
  const double s = w / 592;
  draw::roundRect(cr, 2, 2, w - 4, h - 4, 30 * s);
  draw::fillShaded(cr, GOLD, 4 * s);
  draw::roundRect(cr, 14 * s, 14 * s, w - 28 * s, h - 28 * s, 22 * s);
  draw::fillShaded(cr, Colour::hex(0xfff0f6), 2 * s);
  for (double x : {30 * s, w - 30 * s})
    for (double y : {30 * s, h - 30 * s}) draw::gem(cr, x, y, 12 * s, PINK);
  // The picture area leaves 72 * s below it and 110 * s - 72 * s = 38 * s above, so the lower
  // margin is the deeper one.
  draw::roundRect(cr, 26 * s, 72 * s, w - 52 * s, h - 110 * s, 10 * s);
  draw::fillFlat(cr, Colour::hex(0xd8c8d8));
}

void moreGamesCard(cairo_t* cr, double w, double h, bool qev) {
  const Colour c = qev ? Colour::hex(0x38c6c0) : PURPLE;
  const double s = std::min(w, h) / 530;
  panel(cr, w, h, c, 40 * s);
  // A fixed seed for each variant makes the scatter of sparkles repeat from run to run.
  draw::Random r(qev ? 3 : 4);
  for (int i = 0; i < 14; ++i)
    draw::sparkle(cr, r.range(30 * s, w - 30 * s), r.range(30 * s, h - 120 * s), r.range(5, 10) * s,
                  c.lighter(0.5).withAlpha(0.7));
  double size = draw::fitText(cr, "More Games", w * 0.6, 52 * s);
  // The title bar starts 80 * s below the top edge, and the sparkles' centres stop at 120 * s, so
  // they stay clear of it. Its middle is at h - 80 * s + 32 * s, which is the h - 48 * s used for
  // the text.
  draw::roundRect(cr, w * 0.2, h - 80 * s, w * 0.6, 64 * s, 32 * s);
  draw::fillShaded(cr, c, 3 * s);
  draw::gloss(cr, w / 2, h - 30 * s, w * 0.25, 8 * s, 0.6);
  draw::text(cr, "More Games", w / 2, h - 48 * s, size, WHITE, c.darker(0.4), 6 * s);
}

}  // namespace

bool paintMenus(cairo_t* cr, const Entry& e) {
  const std::string& s = e.path;
  const double w = e.width, h = e.height;
  // rfind with position 0 matches only at the start, so this tests prefixes. False tells the
  // caller that the path was not painted here.
  if (s.rfind("menu/", 0) != 0 && s.rfind("moregames/", 0) != 0) return false;
  const std::string name = s.substr(s.rfind('/') + 1);
  const bool qev = s.find("/QEV/") != std::string::npos;
  // Folders with their own naming must be handled and returned before the number is parsed below:
  // 1.png here is a close button, but directly by number it would be the sidebar.
  if (s.rfind("menu/share/", 0) == 0) {
    if (name == "1.png") {
      draw::roundButton(cr, w / 2, h / 2, w / 2, RED);
      cross(cr, w / 2, h / 2, w * 0.16, RED);
    } else if (name == "2.png") {
      pill(cr, w, h, GREEN, "Save");
    } else if (name == "3.png") {
      draw::text(cr, "Royal Glam Salon", w / 2, h / 2,
                 draw::fitText(cr, "Royal Glam Salon", w * 0.9, h * 0.5), Colour::hex(0xffffff, 0.85),
                 Colour::hex(0xd0386a, 0.6), 3);
    } else {
      photoFrame(cr, w, h);
    }
    return true;
  }
  if (s.rfind("menu/rateus/", 0) == 0) {
    if (name == "bg.png" || name == "Lbg.png") {
      rateCard(cr, w, h, qev);
    } else if (name == "close.png") {
      draw::roundButton(cr, w / 2, h / 2, w / 2, RED);
      cross(cr, w / 2, h / 2, w * 0.16, RED);
    } else {
      pill(cr, w, h, qev ? Colour::hex(0x38c6c0) : GREEN, "Rate now");
    }
    return true;
  }
  if (s.rfind("moregames/", 0) == 0) {
    if (name == "6.png") {
      // Under the even-odd rule the inner rectangle becomes a hole, so only a gold ring is painted
      // and the middle stays transparent.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      draw::roundRect(cr, 2, 2, w - 4, h - 4, w * 0.22);
      draw::roundRect(cr, w * 0.09, h * 0.09, w * 0.82, h * 0.82, w * 0.16);
      draw::fillShaded(cr, GOLD, 2);
    } else if (name == "close.png") {
      draw::roundButton(cr, w / 2, h / 2, w / 2, RED);
      cross(cr, w / 2, h / 2, w * 0.16, RED);
    } else if (name == "mg.png") {
      draw::roundButton(cr, w / 2, h / 2, w / 2, ORANGE);
      draw::roundRect(cr, w * 0.3, h * 0.28, w * 0.4, h * 0.3, 3);
      glyphFill(cr, ORANGE);
      // The lid overlaps the box by 0.02 * h, from 0.56 to 0.58, so no gap shows. The ribbon then
      // runs from 0.28 to 0.68 across both, and the heart sits on top as a bow.
      draw::roundRect(cr, w * 0.26, h * 0.56, w * 0.48, h * 0.12, 3);
      glyphFill(cr, ORANGE);
      cairo_rectangle(cr, w * 0.47, h * 0.28, w * 0.06, h * 0.4);
      draw::fillFlat(cr, RED);
      draw::heart(cr, w / 2, h * 0.74, w * 0.09);
      draw::fillFlat(cr, RED);
    } else if (name == "bg.png") {
      moreGamesCard(cr, w, h, qev);
    } else if (name == "entry.png") {
      draw::roundRect(cr, 3, 3, w - 6, h - 6, h * 0.2);
      draw::fillShaded(cr, WHITE, 3);
    } else if (name == "free.png") {
      pill(cr, w, h, GREEN, "FREE");
    } else {
      return false;
    }
    return true;
  }
  // stoi stops at the dot, so "12.png" gives 12. It throws if the name does not begin with a
  // number, so any new picture with a word for a name needs its own branch above.
  const int n = std::stoi(name);
  switch (n) {
    case 1:  // sidebar background
      draw::roundRect(cr, 4, 4, w - 8, h - 8, 30);
      draw::fillShaded(cr, Colour::hex(0xffffff, 0.85), 0);
      draw::roundRect(cr, 4, 4, w - 8, h - 8, 30);
      draw::outline(cr, PINK, 6);
      draw::roundRect(cr, 14, 14, w - 28, h - 28, 22);
      draw::outline(cr, Colour::hex(0xffc4d9), 2);
      break;
    case 2:
    case 3: {  // bench backgrounds: a pale back panel, a marble shelf the tools stand on, a pink cabinet
      // Opaque: the queen's hair and shoulders reach down behind the bench and must not show through.
      draw::roundRect(cr, 8, 90, w - 16, h - 100, 26);
      draw::fillFlat(cr, Colour::hex(0xfff4f8));
      draw::roundRect(cr, 8, 90, w - 16, h - 100, 26);
      draw::outline(cr, Colour::hex(0xff9fc0), 4);
      // A row of small hearts near the panel's top edge, 60 apart; a width of 640 gets ten, from x
      // = 40 to 580.
      for (double x = 40; x < w - 20; x += 60) {
        draw::heart(cr, x, h - 36, 6);
        draw::fillFlat(cr, Colour::hex(0xffc4d9, 0.8));
      }
      cairo_rectangle(cr, 0, 0, w, 78);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 78);
      cairo_pattern_add_color_stop_rgb(g, 0, 0.9, 0.45, 0.62);
      cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.7, 0.8);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      for (int i = 0; i < 4; ++i) {
        // Four doors share the width inside margins of 12. With w = 640 each takes 154, so they
        // start at 12, 166, 320 and 474, and the first knob sits at 12 + 77 = 89.
        double x = 12 + i * (w - 24) / 4;
        draw::roundRect(cr, x + 6, 10, (w - 24) / 4 - 12, 52, 10);
        draw::outline(cr, Colour::hex(0xffffff, 0.7), 3);
        draw::ellipse(cr, x + (w - 24) / 8, 36, 7, 7);
        draw::fillShaded(cr, GOLD, 1.5);
      }
      // The shelf spans y = 72 to 100 and is painted after the cabinet, which ends at 78, and the
      // panel, which starts at 90, so it covers both edges. It overshoots each side by 10, its
      // corner radius, so the rounded ends fall outside the picture.
      draw::roundRect(cr, -10, 72, w + 20, 28, 10);
      draw::fillShaded(cr, Colour::hex(0xfbf7fa), 3);
      draw::Random r(7);
      for (int i = 0; i < 10; ++i) {
        double x = r.range(0, w);
        cairo_move_to(cr, x, 76);
        cairo_curve_to(cr, x + 20, 84, x + 30, 90, x + 60, 96);
      }
      // All ten veins are stroked as one path, so where they cross the translucent colour does not
      // build up.
      draw::outline(cr, Colour::hex(0xd8d0e0, 0.8), 1.5);
      draw::gloss(cr, w / 2, 94, w * 0.45, 4, 0.7);
      break;
    }
    case 18:
      icons::badge(cr, w, h, RED.lighter(0.2));
      draw::ellipse(cr, w / 2, h / 2, w * 0.24, h * 0.24);
      draw::outline(cr, RED, 8);
      // The bar's ends are 0.17 out on both axes, and 0.17 * 1.414 is about 0.24, the ring's
      // radius, so on a square picture it just meets the ring.
      cairo_move_to(cr, w / 2 - w * 0.17, h / 2 - h * 0.17);
      cairo_line_to(cr, w / 2 + w * 0.17, h / 2 + h * 0.17);
      draw::outline(cr, RED, 8);
      break;
    case 27:  // show the bench again: a tab with an up arrow
      draw::roundRect(cr, 3, 3, w - 6, h - 6, 18);
      draw::fillShaded(cr, PINK, 3);
      cairo_save(cr);
      cairo_translate(cr, w / 2, h / 2);
      // A quarter turn takes the right-pointing arrow to the upward y axis. cairo_restore undoes
      // the turn but keeps the path, so glyphFill can still paint it afterwards.
      cairo_rotate(cr, M_PI / 2);
      arrow(cr, 0, 0, 0.9, 1);
      cairo_restore(cr);
      glyphFill(cr, PINK);
      break;
    case 28:  // next
      draw::roundRect(cr, 3, 3, w - 6, h - 6, 20);
      draw::fillShaded(cr, GREEN, 3);
      draw::gloss(cr, w / 2, h * 0.76, w * 0.35, h * 0.1, 0.6);
      arrow(cr, w / 2, h / 2, 1.1, 1);
      glyphFill(cr, GREEN);
      break;
    default:
      // Numbers 19 to 26 become categories 0 to 7. Widening this range needs a matching colour and
      // case in categoryButton.
      if (n >= 19 && n <= 26)
        categoryButton(cr, n - 19, w, h);
      else
        menuButton(cr, n, w, h);
      break;
  }
  return true;
}

}  // namespace content
