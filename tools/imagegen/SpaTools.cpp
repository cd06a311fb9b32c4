/*
 * Paints the spa bench's tools with cairo and picks the drawing routine by the image's file name.
 * paintSpaTool strips the folder from the path, looks the rest up in a table of routines and runs
 * the match, either straight onto the image or through shadowOf, which turns the same drawing into
 * a silhouette. Coordinates are image units with y upwards, since main.cpp calls draw::yUp before
 * painting. Shapes go down back to front, so a later one hides the joint with an earlier one. Line
 * cap, dash and matrix stay set on the context from step to step unless a routine restores them.
 */
#include "SpaTools.h"

#include <cmath>
#include <map>
#include <string>

#include "Draw.h"

namespace content {

using draw::set;

// The drawing goes into a group of its own, and only its alpha is then used as a mask for one flat
// colour, so the tool's own colours don't matter. Popping the group also restores the graphics
// state, which undoes any scale or line setting that draws left behind.
void shadowOf(cairo_t* cr, const std::function<void(cairo_t*)>& draws) {
  cairo_push_group(cr);
  draws(cr);
  cairo_pattern_t* shape = cairo_pop_group(cr);
  // An opaque pixel of the tool ends up at 0.28 alpha, a half transparent one at 0.14.
  cairo_set_source_rgba(cr, 0.25, 0.1, 0.2, 0.28);
  cairo_save(cr);
  // With y upwards, -4 moves the silhouette down. The shift has to come after the pop, so that it
  // moves the finished mask.
  cairo_translate(cr, 4, -4);
  cairo_mask(cr, shape);
  cairo_restore(cr);
  cairo_pattern_destroy(shape);
}

namespace {

const Colour CHROME = Colour::hex(0xc9d3de);
const Colour WOOD = Colour::hex(0xd59a5c);

// Fills and outlines the current path, which the caller must have built. x1 and x2 should be the
// shape's left and right edges in the current user space: for 46 and 74 the brightest stop lies at
// 46 + 0.35 * 28 = 55.8. The final stroke consumes the path.
void chromeFill(cairo_t* cr, double x1, double x2) {
  cairo_pattern_t* g = cairo_pattern_create_linear(x1, 0, x2, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.62, 0.68, 0.76);
  cairo_pattern_add_color_stop_rgb(g, 0.35, 0.97, 0.98, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.6, 0.7);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the gradient, so this only gives up the local one.
  cairo_pattern_destroy(g);
  set(cr, Colour::hex(0x5d6877));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void shower(cairo_t* cr, bool spraying) {
  // Hose, ribbed, hanging down from the handle.
  cairo_move_to(cr, 60, 610);
  cairo_curve_to(cr, 78, 450, 40, 300, 62, 150);
  cairo_curve_to(cr, 70, 90, 58, 40, 60, 0);
  set(cr, Colour::hex(0x5d6877));
  cairo_set_line_width(cr, 17);
  // The path is kept so that three strokes share one curve: 17 wide in dark, 13 in chrome, which
  // leaves a rim of 2 on each side, then the dashes as ribs.
  cairo_stroke_preserve(cr);
  set(cr, CHROME);
  cairo_set_line_width(cr, 13);
  cairo_stroke_preserve(cr);
  set(cr, Colour::hex(0x8e9aaa));
  cairo_set_line_width(cr, 13);
  double dash[] = {2, 5};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_stroke(cr);
  // The dash pattern would otherwise stay on the context and break up the outline that chromeFill
  // strokes next.
  cairo_set_dash(cr, nullptr, 0, 0);
  // Handle.
  draw::roundRect(cr, 46, 600, 28, 170, 13);
  chromeFill(cr, 46, 74);
  cairo_new_path(cr);
  // Head: a disc tilted towards the lower left, where the water goes.
  cairo_save(cr);
  cairo_translate(cr, 56, 790);
  cairo_rotate(cr, 0.55);
  draw::ellipse(cr, 0, 0, 50, 30);
  // The gradient is laid in the rotated frame, so the shine runs along the tilted disc's long
  // axis.
  chromeFill(cr, -50, 50);
  cairo_new_path(cr);
  draw::ellipse(cr, -4, -8, 40, 17);
  draw::fillFlat(cr, Colour::hex(0x8fb9e0));
  for (int i = 0; i < 9; ++i) {
    // Holes step 7 apart from x -28 to 28 and alternate between y -13 and -3, which makes a zigzag
    // of two rows.
    draw::ellipse(cr, -28 + i * 7, -8 + (i % 2 ? 5 : -5), 2.2, 2.2);
    draw::fillFlat(cr, Colour::hex(0x2e4f7a));
  }
  cairo_restore(cr);
  draw::gloss(cr, 40, 808, 18, 6, 0.7);
  if (spraying) {
    draw::Random r(4);
    for (int i = 0; i < 14; ++i) {
      // x and y share one t, so the drops follow a slanting line down and to the left, and only y
      // is jittered. For t = 0.5 a drop sits at x 17 and y 740, give or take 10.
      double t = r.next(), x = 30 - t * 26, y = 770 - t * 60 + r.range(-10, 10);
      draw::ellipse(cr, x, y, 3, 5);
      draw::fillFlat(cr, Colour::hex(0x6fc3ff, 0.9));
    }
  }
}

void sponge(cairo_t* cr, double w, double h) {
  draw::roundRect(cr, 6, 8, w - 12, h - 16, 18);
  draw::fillShaded(cr, Colour::hex(0xffd54a), 3);
  draw::Random r(2);
  for (int i = 0; i < 16; ++i) {
    // Centres keep 18 from the picture's edges and radii go up to 6, so a pore comes no nearer
    // than 12, inside the body that starts at 6 and 8. This needs w and h above 36.
    draw::ellipse(cr, r.range(18, w - 18), r.range(18, h - 18), r.range(3, 6), r.range(2.5, 5));
    draw::fillFlat(cr, Colour::hex(0xe0a820));
  }
  draw::gloss(cr, w * 0.35, h * 0.72, w * 0.25, h * 0.1, 0.6);
}

void dish(cairo_t* cr, double w, double h, const Colour& c) {
  draw::ellipse(cr, w / 2, h * 0.45, w / 2 - 4, h * 0.4);
  draw::fillShaded(cr, c, 3);
  // The inner ellipse is centred higher than the outer one, so the rim shows 0.07 h thick at the
  // top and 0.21 h at the bottom, as if seen from slightly above.
  draw::ellipse(cr, w / 2, h * 0.52, w / 2 - 16, h * 0.26);
  draw::fillFlat(cr, c.lighter(0.35));
  for (int i = 0; i < 5; ++i) {
    // Five ribs spread evenly from x 30 to w - 30; for w = 150 they are 22.5 apart. They collect
    // in one path and are outlined together after the loop.
    cairo_move_to(cr, 30 + i * (w - 60) / 4, h * 0.4);
    cairo_line_to(cr, 30 + i * (w - 60) / 4, h * 0.64);
  }
  draw::outline(cr, c.darker(0.15), 3);
}

void jar(cairo_t* cr, double w, double h, const Colour& body, const Colour& cream, bool lidOn) {
  draw::roundRect(cr, 10, 6, w - 20, h * 0.62, 14);
  draw::fillShaded(cr, body, 3);
  draw::roundRect(cr, 18, h * 0.2, w - 36, h * 0.22, 8);
  draw::fillFlat(cr, Colour::hex(0xffffff, 0.8));
  // Centred on the label, which spans 0.2 h to 0.42 h.
  draw::heart(cr, w / 2, h * 0.31, 9);
  draw::fillFlat(cr, body.darker(0.1));
  // The body reaches 0.62 h + 6, so the lid, starting at 0.62 h, overlaps it by 6 and leaves no
  // gap. Without the lid, an ellipse of cream from 0.54 h to 0.82 h covers the body's top edge
  // instead.
  if (lidOn) {
    draw::roundRect(cr, 6, h * 0.62, w - 12, h * 0.3, 10);
    draw::fillShaded(cr, body.darker(0.15), 3);
  } else {
    draw::ellipse(cr, w / 2, h * 0.68, w / 2 - 10, h * 0.14);
    draw::fillShaded(cr, cream, 2);
    cairo_move_to(cr, w / 2 - 14, h * 0.7);
    cairo_curve_to(cr, w / 2, h * 0.9, w / 2 + 6, h * 0.72, w / 2 + 12, h * 0.8);
    draw::outline(cr, cream.darker(0.2), 3);
  }
  draw::gloss(cr, w * 0.3, h * 0.45, 8, 16, 0.5);
}

void scrubBrush(cairo_t* cr, bool foam) {
  // Handle up and to the right, round head at the tool point (the centre).
  cairo_move_to(cr, 100, 104);
  cairo_line_to(cr, 168, 176);
  set(cr, WOOD.darker(0.45));
  cairo_set_line_width(cr, 26);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The same line is stroked again 5 narrower, which leaves a dark rim of 2.5 on each side. The
  // head is painted afterwards and hides the handle's lower end.
  cairo_stroke_preserve(cr);
  set(cr, WOOD);
  cairo_set_line_width(cr, 21);
  cairo_stroke(cr);
  draw::ellipse(cr, 91.5, 95.5, 62, 62);
  draw::fillShaded(cr, Colour::hex(0x7ccfd6), 3);
  draw::ellipse(cr, 88, 90, 50, 50);
  draw::fillFlat(cr, Colour::hex(0xf4f0e6));
  for (int i = 0; i < 40; ++i) {
    // Each bristle turns 2.4 radians on from the last while the radius cycles through 8, 17, 26,
    // 35 and 44, which scatters them without visible spokes. The outermost reach 44 + 2.4 = 46.4,
    // within the pad's radius of 50.
    double a = i * 2.4, r = 8 + (i % 5) * 9;
    draw::ellipse(cr, 88 + r * std::cos(a), 90 + r * std::sin(a), 2.4, 2.4);
    draw::fillFlat(cr, Colour::hex(0xc9bfa5));
  }
  if (foam) {
    draw::Random r(9);
    for (int i = 0; i < 18; ++i) {
      double x = r.range(40, 140), y = r.range(40, 140), rad = r.range(6, 14);
      draw::ellipse(cr, x, y, rad, rad);
      draw::fillShaded(cr, Colour::hex(0xffffff, 0.92), 1.5);
    }
  }
}

void steamMachine(cairo_t* cr) {
  // The nozzle's mouth at (50, 187.5), five sixths of the height, where the steam comes out.
  // Base, column and a head whose nozzle points at the face, at (50, 187.5).
  draw::ellipse(cr, 80, 18, 62, 14);
  draw::fillShaded(cr, Colour::hex(0xffffff), 3);
  draw::roundRect(cr, 40, 18, 80, 60, 20);
  draw::fillShaded(cr, Colour::hex(0xffffff), 3);
  draw::ellipse(cr, 80, 48, 14, 14);
  draw::fillShaded(cr, Colour::hex(0x7fd0ff), 2);
  // The column overlaps the base, which ends at 78, and the head painted next starts at 150 and
  // covers the column's top at 156.
  draw::roundRect(cr, 72, 76, 16, 80, 8);
  chromeFill(cr, 72, 88);
  cairo_new_path(cr);
  draw::roundRect(cr, 52, 150, 90, 66, 30);
  draw::fillShaded(cr, Colour::hex(0xff8fb8), 3);
  // Nozzle.
  cairo_move_to(cr, 62, 168);
  cairo_line_to(cr, 40, 178);
  cairo_line_to(cr, 40, 198);
  cairo_line_to(cr, 62, 206);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xffffff), 2.5);
  draw::gloss(cr, 100, 200, 24, 8, 0.6);
  draw::heart(cr, 105, 178, 10);
  draw::fillFlat(cr, Colour::hex(0xffffff));
}

void forceps(cairo_t* cr, bool shut) {
  // Drawn for 66 x 200, the tips at the tool point (33, 33); the image is wider and taller.
  cairo_translate(cr, 33, 33);
  // Scaling between the two opposite translations keeps (33, 33) fixed, so the tips stay on the
  // tool point while the far end at y 196 moves to 33 + 163 * 1.15 = 220.45. The matrix is not
  // restored here.
  cairo_scale(cr, 1.0, 1.15);
  cairo_translate(cr, -33, -33);
  double gap = shut ? 0 : 12;
  for (int side : {-1, 1}) {
    cairo_move_to(cr, 33 + side * 4, 196);
    // side mirrors one arm about x 33. The inner tip edge lies gap / 2 + 1.5 from that axis: 7.5
    // when open, 1.5 when shut, so the shut arms keep a thin slit between their edges.
    cairo_curve_to(cr, 33 + side * 20, 150, 33 + side * 22, 90, 33 + side * (gap / 2 + 1.5), 30);
    cairo_line_to(cr, 33 + side * (gap / 2 + 5), 36);
    cairo_curve_to(cr, 33 + side * 30, 90, 33 + side * 28, 150, 33 + side * 10, 196);
    cairo_close_path(cr);
    draw::fillShaded(cr, Colour::hex(0xff7fb0), 2);
  }
  draw::roundRect(cr, 24, 182, 18, 16, 6);
  draw::fillShaded(cr, Colour::hex(0xd04a85), 2);
  // Grip dots keep the centre of the picture opaque.
  draw::roundRect(cr, 12, 92, 42, 16, 7);
  draw::fillShaded(cr, Colour::hex(0xffd0e2), 1.5);
}

void pimpleTool(cairo_t* cr) {
  // Drawn for 60 x 200 with the loop at the tool point (7, 35); the image is taller.
  cairo_translate(cr, 7, 35);
  // Enlarges about the loop's tool point, so that point stays put while the grip's end at (50,
  // 184) moves to about (54.3, 206.4).
  cairo_scale(cr, 1.1, 1.15);
  cairo_translate(cr, -7, -35);
  cairo_move_to(cr, 14, 44);
  cairo_line_to(cr, 46, 164);
  set(cr, Colour::hex(0x5d6877));
  cairo_set_line_width(cr, 14);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  set(cr, CHROME);
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  cairo_move_to(cr, 36, 126);
  cairo_line_to(cr, 50, 184);
  set(cr, Colour::hex(0x8a5cd6));
  cairo_set_line_width(cr, 16);
  cairo_stroke(cr);
  // Stroked but not filled, so the loop stays open in the middle. The shaft's round cap at (14,
  // 44) reaches into the ring and joins the two.
  draw::ellipse(cr, 9, 34, 8, 8);
  set(cr, Colour::hex(0x5d6877));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  draw::gloss(cr, 28, 96, 3, 20, 0.8);
}

void maskBrush(cairo_t* cr) {
  cairo_move_to(cr, 40, 132);
  cairo_line_to(cr, 150, 28);
  set(cr, Colour::hex(0x2f7d54));
  cairo_set_line_width(cr, 18);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  set(cr, Colour::hex(0x5fcf8a));
  cairo_set_line_width(cr, 13);
  cairo_stroke(cr);
  // Ferrule and flat bristles towards the tool point (5, 162).
  cairo_save(cr);
  cairo_translate(cr, 30, 142);
  cairo_rotate(cr, -0.76);
  draw::roundRect(cr, -14, -6, 28, 20, 4);
  chromeFill(cr, -14, 14);
  cairo_new_path(cr);
  cairo_move_to(cr, -16, 12);
  cairo_curve_to(cr, -18, 30, -8, 38, 0, 42);
  cairo_curve_to(cr, 8, 38, 18, 30, 16, 12);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xf6e7c8), 2);
  cairo_restore(cr);
}

void tube(cairo_t* cr, double w, double h) {
  // Drawn for 70 x 150.
  cairo_scale(cr, w / 70, h / 150);
  // From here on w and h mean the 70 x 150 frame, because the context already carries the scale;
  // the real size would be applied twice. In a picture 140 wide, x 58 lands at 116.
  w = 70;
  h = 150;
  cairo_move_to(cr, 12, h - 8);
  cairo_line_to(cr, w - 12, h - 8);
  cairo_line_to(cr, w - 16, 40);
  cairo_line_to(cr, 16, 40);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xf3d3bd), 3);
  draw::roundRect(cr, 8, h - 16, w - 16, 12, 3);
  draw::fillShaded(cr, Colour::hex(0xe3b79a), 2);
  draw::roundRect(cr, 22, 6, w - 44, 36, 6);
  draw::fillShaded(cr, Colour::hex(0xff8fb8), 2.5);
  draw::text(cr, "BB", w / 2, h * 0.6, 22, Colour::hex(0xd05585));
  draw::gloss(cr, 24, h * 0.6, 4, 30, 0.6);
}

void bottle(cairo_t* cr, double w, double h, bool pressed) {
  // Pressing lowers the pump head and spout by 10 and shortens the neck from 20 to 10. The body
  // ends 6 above the neck's foot, so 4 of the neck still show.
  double pump = pressed ? 10 : 0;
  draw::roundRect(cr, 12, 6, w - 24, h * 0.62, 18);
  draw::fillShaded(cr, Colour::hex(0xf3d3bd), 3);
  draw::roundRect(cr, 22, h * 0.2, w - 44, h * 0.24, 8);
  draw::fillFlat(cr, Colour::hex(0xffffff, 0.85));
  draw::text(cr, "BB", w / 2, h * 0.32, 20, Colour::hex(0xd05585));
  draw::roundRect(cr, w / 2 - 12, h * 0.62, 24, 20 - pump, 4);
  draw::fillShaded(cr, Colour::hex(0xffffff), 2);
  draw::roundRect(cr, w / 2 - 22, h * 0.62 + 20 - pump, 36, 22, 8);
  draw::fillShaded(cr, Colour::hex(0xff8fb8), 2.5);
  cairo_move_to(cr, w / 2 - 22, h * 0.62 + 32 - pump);
  cairo_line_to(cr, 6, h * 0.62 + 34 - pump);
  set(cr, Colour::hex(0xd05585));
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  draw::gloss(cr, 26, h * 0.38, 5, 26, 0.6);
  if (pressed) {
    // Hangs at the pressed spout's tip, which lies at (6, 0.62 h + 24).
    draw::ellipse(cr, 8, h * 0.62 + 20, 6, 8);
    draw::fillShaded(cr, Colour::hex(0xf6d9c4), 1.5);
  }
}

// The blob has fixed coordinates and ignores w and h, which are there to match the signature the
// table in paintSpaTool expects.
void creamSpot(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, 6, 8);
  cairo_curve_to(cr, 4, 24, 20, 26, 22, 30);
  cairo_curve_to(cr, 26, 40, 40, 38, 40, 28);
  cairo_curve_to(cr, 52, 26, 58, 14, 52, 8);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xffd0dc), 2);  // the cream's own light pink
  draw::gloss(cr, 28, 24, 10, 4, 0.8);
}

void finger(cairo_t* cr, double w, double h) {
  // A small hand pointing up and right at the cream on the bottle's spot. The picture's lower part
  // stays empty: it stands where the bench strip covers the scene, and the hand must clear the strip's
  // top with room for its hop.
  Colour skin = Colour::hex(0xffd9c4);
  cairo_save(cr);
  cairo_translate(cr, 34, 154);
  // The hand is drawn lying along +x and turned by about 49 degrees, so the fingertip at local
  // (56, 0) lands near (71, 196).
  cairo_rotate(cr, 0.85);
  // Index finger along +x, the fist behind it, the cuff at the wrist.
  draw::roundRect(cr, 4, -7, 52, 15, 7.5);
  draw::fillShaded(cr, skin, 2.5);
  draw::roundRect(cr, 43, -4.5, 10, 9, 4);
  draw::fillFlat(cr, Colour::hex(0xffeef0));
  // Painted over the finger's base; the thumb and then the cuff follow, each covering part of the
  // fist, so this order matters.
  draw::roundRect(cr, -18, -20, 34, 30, 12);
  draw::fillShaded(cr, skin, 2.5);
  for (int i = 0; i < 2; ++i) {
    cairo_move_to(cr, 6 - i * 10, -19);
    cairo_line_to(cr, 6 - i * 10, -9);
  }
  draw::outline(cr, skin.darker(0.3), 2);
  draw::roundRect(cr, -10, 4, 22, 12, 6);  // thumb over the fist
  draw::fillShaded(cr, skin, 2.5);
  draw::roundRect(cr, -30, -17, 14, 26, 4);
  draw::fillShaded(cr, Colour::hex(0xff8fb8), 2.5);
  cairo_restore(cr);
  (void)w;
  (void)h;
}

void compact(cairo_t* cr, double w, double h) {
  draw::ellipse(cr, w / 2, h * 0.72, w / 2 - 8, h * 0.25);
  draw::fillShaded(cr, Colour::hex(0xffb3cd), 3);
  draw::ellipse(cr, w / 2, h * 0.72, w / 2 - 20, h * 0.17);
  draw::fillShaded(cr, Colour::hex(0xdff1ff), 1.5);
  draw::gloss(cr, w * 0.4, h * 0.78, 18, 6, 0.8);
  // The lower half reaches up to 0.56 h and the upper one down to 0.47 h; painted second, the
  // lower half covers the overlap at the hinge.
  draw::ellipse(cr, w / 2, h * 0.3, w / 2 - 6, h * 0.26);
  draw::fillShaded(cr, Colour::hex(0xffb3cd), 3);
  draw::ellipse(cr, w / 2, h * 0.32, w / 2 - 18, h * 0.18);
  draw::fillShaded(cr, Colour::hex(0xf8dcc6), 1.5);
}

void puff(cairo_t* cr, double w, double h) {
  draw::ellipse(cr, w / 2, h / 2 - 4, w / 2 - 6, h / 2 - 12);
  draw::fillShaded(cr, Colour::hex(0xffc4d9), 3);
  for (int i = 0; i < 10; ++i) {
    // Ten creases 36 degrees apart, each ending 6 short of the puff's edge. The button painted
    // afterwards hides the point where they meet.
    double a = i * M_PI / 5;
    cairo_move_to(cr, w / 2, h / 2 - 4);
    cairo_line_to(cr, w / 2 + (w / 2 - 12) * std::cos(a), h / 2 - 4 + (h / 2 - 18) * std::sin(a));
  }
  draw::outline(cr, Colour::hex(0xf29ab9).withAlpha(0.6), 2);
  draw::ellipse(cr, w / 2, h / 2 - 4, 14, 10);
  draw::fillShaded(cr, Colour::hex(0xff6f9f), 2);
  draw::gloss(cr, w * 0.35, h * 0.62, 20, 8, 0.6);
}

void powderBrush(cairo_t* cr, double w, double h) {
  // Only the height is scaled, to a frame 200 tall; the x positions below follow w directly.
  // Handle, ferrule and bristles overlap at 108 to 116 and 126 to 132, which closes the joints.
  cairo_scale(cr, 1, h / 200);
  draw::roundRect(cr, w / 2 - 8, 6, 16, 110, 8);
  draw::fillShaded(cr, Colour::hex(0x9c6ad8), 2.5);
  draw::roundRect(cr, w / 2 - 12, 108, 24, 24, 4);
  chromeFill(cr, w / 2 - 12, w / 2 + 12);
  cairo_new_path(cr);
  draw::ellipse(cr, w / 2, 162, 27, 36);
  draw::fillShaded(cr, Colour::hex(0xf7d4b8), 3);
  draw::ellipse(cr, w / 2, 178, 16, 16);
  draw::fillFlat(cr, Colour::hex(0xffe4ee, 0.9));
}

}  // namespace

// Returns false, with nothing drawn, when the name has no routine, and true once one has run.
bool paintSpaTool(cairo_t* cr, const Entry& e) {
  // Drops the first ten characters of the path, so the table's keys hold only what follows. A path
  // shorter than that makes substr throw std::out_of_range.
  const std::string name = e.path.substr(10);
  const double w = e.width, h = e.height;
  // Built on the first call and kept for later ones. Routines that need no size or take extra
  // settings are wrapped in lambdas, so all entries share one signature.
  static const std::map<std::string, std::function<void(cairo_t*, double, double)>> tools = {
      {"1.png", [](cairo_t* c, double, double) { shower(c, false); }},
      {"1b.png", [](cairo_t* c, double, double) { shower(c, true); }},
      {"2.png", [](cairo_t* c, double w, double h) { dish(c, w, h, Colour::hex(0x8fd3e8)); }},
      {"3a.png", sponge},
      {"4.png", [](cairo_t* c, double w,
                   double h) { jar(c, w, h, Colour::hex(0xff9fc0), Colour::hex(0xffe0ea), false); }},
      {"5.png", [](cairo_t* c, double, double) { scrubBrush(c, false); }},
      {"6.png", [](cairo_t* c, double, double) { scrubBrush(c, true); }},
      {"7a.png", [](cairo_t* c, double, double) { steamMachine(c); }},
      {"8a.png", [](cairo_t* c, double, double) { forceps(c, false); }},
      {"8c.png", [](cairo_t* c, double, double) { forceps(c, true); }},
      {"9a.png", [](cairo_t* c, double, double) { pimpleTool(c); }},
      {"10.png", [](cairo_t* c, double w,
                    double h) { jar(c, w, h, Colour::hex(0x7fd6a0), Colour::hex(0xa9e3b5), false); }},
      {"11.png", [](cairo_t* c, double, double) { maskBrush(c); }},
      {"12.png", [](cairo_t* c, double w, double h) { dish(c, w, h, Colour::hex(0xffffff)); }},
      {"12b.png", [](cairo_t* c, double w, double h) { drawCucumberSlice(c, w / 2, h / 2, w / 2 - 3); }},
      {"14a.png", tube},
      {"14b.png", [](cairo_t* c, double w, double h) { bottle(c, w, h, false); }},
      {"14c.png", [](cairo_t* c, double w, double h) { bottle(c, w, h, true); }},
      {"14d.png", creamSpot},
      {"14e.png", finger},
      {"15.png", compact},
      {"16a.png", puff},
      {"17.png", [](cairo_t* c, double w,
                    double h) { jar(c, w, h, Colour::hex(0xc8a2ff), Colour::hex(0xf8dcc6), true); }},
      {"18a.png", powderBrush},
  };
  // A shadow "Nb.png" is the silhouette of "Na.png".
  std::string key = name;
  // The length test comes first, since size() - 5 would wrap round for shorter names. The three
  // excepted names are pictures with routines of their own; without its exception "14b.png" would
  // come out as the shadow of the tube in "14a.png".
  bool isShadow = name.size() > 5 && name.compare(name.size() - 5, 5, "b.png") == 0 && name != "1b.png" &&
                  name != "12b.png" && name != "14b.png";
  // "3b.png" becomes "3a.png" and so finds the sponge. "2b.png" becomes "2a.png", which has no
  // entry, so the call returns false.
  if (isShadow) key = name.substr(0, name.size() - 5) + "a.png";
  auto it = tools.find(key);
  if (it == tools.end()) return false;
  if (isShadow)
    shadowOf(cr, [&](cairo_t* c) { it->second(c, w, h); });
  else
    it->second(cr, w, h);
  return true;
}

}  // namespace content
