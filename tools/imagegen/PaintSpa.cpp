/*
 * Draws the spa scene's pictures with cairo, each chosen by the path of its manifest entry.
 * paintSpa is the way in: it matches the path, calls at() so that the drawing code can work in
 * scene points, and hands over to a helper here, to a queen:: function or, for spa/tools/, to
 * paintSpaTool. Positions come from Placement.h, so that separate pictures line up on one face.
 * Scattered details use fixed seeds and keep their pattern from run to run. The shifted origin is
 * left in place on return; paintEntry restores the context.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "Painters.h"
#include "Placement.h"
#include "Queen.h"
#include "SpaTools.h"

namespace content {

namespace p = placement;
using draw::set;

namespace {

// Draw in the scene's points: the image's bottom-left corner lies at spot.
void at(cairo_t* cr, p::Spot spot) { draw::fromParent(cr, spot.x, spot.y); }

// Walks back from the last dot over the digits before it, so "spa/model-12.png" gives 12. The path
// must have a dot with a digit right before it; with no digits there std::stoi throws
// std::invalid_argument.
int trailingNumber(const std::string& path) {
  auto dot = path.rfind('.');
  auto start = dot;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(path[start - 1]))) --start;
  return std::stoi(path.substr(start, dot - start));
}

// Only the colour depends on the look: seed 11 gives each one the same hairs, and a draw added to
// or taken from r changes the hairs after it.
void strayBrowHairs(cairo_t* cr, const queen::Look& l) {
  draw::Random r(11);
  Colour c = queen::browColour(l);
  for (int side : {-1, 1}) {
    const auto& e = side < 0 ? p::EYE_LEFT : p::EYE_RIGHT;
    for (int i = 0; i < 16; ++i) {
      double t = r.next();
      // Close about the brow's arch, where stray hairs grow and where one pass of the forceps finds them.
      double x = e.x + side * (-40 + 92 * t), y = e.y + 56 + 16 * std::sin(t * M_PI) + r.range(-5, 5);
      // Holds the roots between 622 and 668, two points inside the plucking band of 620 to 670
      // that Placement.h gives.
      if (y > 668) y = 668;
      if (y < 622) y = 622;
      double a = r.range(0.6, 2.5);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 9 * std::cos(a), y + 9 * std::sin(a) - 4);
    }
  }
  draw::outline(cr, c, 2.2);
}

void robeTop(cairo_t* cr) {
  // A fluffy spa wrap across the chest, pink terry with white piping.
  const double cx = p::FACE_CX;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 228, -79);
  cairo_line_to(cr, cx - 228, 150);
  cairo_curve_to(cr, cx - 150, 205, cx - 60, 190, cx, 175);
  cairo_curve_to(cr, cx + 60, 190, cx + 150, 205, cx + 228, 150);
  cairo_line_to(cr, cx + 228, -79);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xf7a9c6), 3);
  for (int i = 0; i < 9; ++i) {
    // The two minus signs make a plus: the middle line, i = 4, starts at y 140 and the outermost
    // ones at 156.
    cairo_move_to(cr, cx - 200 + i * 50, 140 - std::abs(i - 4) * -4);
    cairo_line_to(cr, cx - 205 + i * 50, -60);
  }
  draw::outline(cr, Colour::hex(0xe886ab).withAlpha(0.6), 3);
  // The neckline again, with the same points as in the fill but as an open path, so that the
  // piping runs along the top edge and not down the sides. Change both together.
  cairo_move_to(cr, cx - 228, 150);
  cairo_curve_to(cr, cx - 150, 205, cx - 60, 190, cx, 175);
  cairo_curve_to(cr, cx + 60, 190, cx + 150, 205, cx + 228, 150);
  draw::outline(cr, Colour::hex(0xffffff), 9);
  draw::heart(cr, cx, 120, 16);
  draw::fillShaded(cr, Colour::hex(0xff6f9f), 2);
}

void towel(cairo_t* cr) {
  const double cx = p::FACE_CX;
  Colour c = Colour::hex(0xffffff);
  Colour edge = Colour::hex(0x8fd3e8);
  // Wrap round the head, from the forehead up.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 212, 700);
  cairo_curve_to(cr, cx - 230, 790, cx - 140, 850, cx - 20, 852);
  cairo_curve_to(cr, cx + 120, 852, cx + 236, 800, cx + 214, 700);
  // The control points at 676 lie below the picture, whose bottom is y 679 (TOWEL), but the curve
  // itself goes no lower than about 683.7.
  cairo_curve_to(cr, cx + 160, 676, cx + 60, 684, cx, 690);
  cairo_curve_to(cr, cx - 60, 684, cx - 160, 676, cx - 212, 700);
  cairo_close_path(cr);
  draw::fillShaded(cr, c.darker(0.02), 3);
  // Folds.
  cairo_move_to(cr, cx - 180, 720);
  cairo_curve_to(cr, cx - 80, 790, cx + 40, 800, cx + 190, 760);
  cairo_move_to(cr, cx - 120, 700);
  cairo_curve_to(cr, cx - 40, 740, cx + 80, 760, cx + 170, 720);
  draw::outline(cr, Colour::hex(0xd8e6ee), 4);
  // Coloured stripe near the edge.
  cairo_move_to(cr, cx - 205, 712);
  cairo_curve_to(cr, cx - 150, 692, cx - 60, 698, cx, 703);
  cairo_curve_to(cr, cx + 60, 698, cx + 150, 692, cx + 207, 712);
  draw::outline(cr, edge, 8);
  // The tuck on top.
  draw::ellipse(cr, cx + 70, 812, 64, 34);
  draw::fillShaded(cr, c, 3);
  cairo_move_to(cr, cx + 30, 805);
  cairo_curve_to(cr, cx + 60, 825, cx + 90, 825, cx + 118, 808);
  draw::outline(cr, Colour::hex(0xd8e6ee), 3);
}

void dirt(cairo_t* cr) {
  // Soft grey-brown grime: smudges on forehead, cheeks, nose and chin, the eyes left clean.
  cairo_save(cr);
  queen::facePath(cr);
  cairo_clip(cr);
  const p::Spot smudges[] = {{270, 680}, {360, 690}, {320, 650}, {235, 500}, {405, 505},
                             {320, 530}, {285, 430}, {355, 425}, {320, 390}, {250, 560},
                             {390, 565}, {215, 640}, {425, 640}};
  draw::Random r(5);
  for (const auto& spot : smudges) {
    double rx = r.range(26, 40), ry = r.range(16, 26);
    // Whole inside the picture (208, 357, 226, 330): a smudge cut by its edge shows a straight line.
    const double reach = std::max(rx, ry) + 2;
    // The larger radius covers the smudge at any tilt. With rx = 30 reach is 32, so the spot {215,
    // 640} moves to x 240 and keeps its y, while {270, 680} comes down to y 655.
    const p::Spot m{std::clamp(spot.x, 208 + reach, 434 - reach),
                    std::clamp(spot.y, 357 + reach, 687 - reach)};
    cairo_save(cr);
    cairo_translate(cr, m.x, m.y);
    cairo_rotate(cr, r.range(-0.6, 0.6));
    // Makes the smudge a unit circle, so that the gradient reaches alpha 0 exactly at the rim of
    // the rx by ry ellipse.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.48, 0.4, 0.32, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.5, 0.42, 0.34, 0.32);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.5, 0.42, 0.34, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    for (int k = 0; k < 5; ++k) {
      draw::ellipse(cr, m.x + r.range(-rx * 0.8, rx * 0.8), m.y + r.range(-ry * 0.7, ry * 0.7), 1.8, 1.6);
      draw::fillFlat(cr, Colour::hex(0x6a5440, 0.55));
    }
  }
  cairo_restore(cr);
  // Keep the eyes clean.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  queen::eyePath(cr, -1, 6);
  queen::eyePath(cr, 1, 6);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void pimples(cairo_t* cr) {
  // The leftmost spot, x 274, less the halo's radius of 21 is 253, the picture's left edge (ACNE):
  // a spot further left or a wider halo would be cut off.
  const p::Spot spots[] = {{300, 672}, {345, 664}, {322, 690}, {330, 528}, {305, 540}, {312, 392},
                           {338, 400}, {274, 470}, {372, 478}, {360, 622}, {282, 612}};
  // Each pimple sits in a sore red halo: wide enough that the halos are a good share of the picture, so
  // that clearing them takes real wiping, and faint enough that a few rubs of the tool clear one.
  for (const auto& s : spots) {
    cairo_pattern_t* g = cairo_pattern_create_radial(s.x, s.y, 1, s.x, s.y, 21);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.92, 0.3, 0.34, 0.38);
    cairo_pattern_add_color_stop_rgba(g, 0.3, 0.94, 0.36, 0.4, 0.2);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 0.95, 0.4, 0.42, 0.13);
    cairo_pattern_add_color_stop_rgba(g, 0.9, 0.96, 0.45, 0.46, 0.108);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.96, 0.45, 0.46, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, s.x, s.y, 21, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    draw::ellipse(cr, s.x, s.y, 6.5, 6);
    draw::fillShaded(cr, Colour::hex(0xe0505a), 1.2);
    draw::ellipse(cr, s.x - 1.8, s.y + 1.8, 2.3, 1.9);
    draw::fillFlat(cr, Colour::hex(0xfff0e0, 0.9));
  }
}

// The three face masks share one size and the face's outline, with the eyes and lips left free.
void faceMask(cairo_t* cr, int kind) {
  // Works in an off-screen group, so that the CLEAR below cuts holes in the mask alone and the
  // 0.96 alpha applies once to the finished mask.
  cairo_push_group(cr);
  queen::facePath(cr);
  // Widens the clip past the chin, from x 274.5 to 366.5 and down to y 300. The winding rule keeps
  // the overlap inside as long as both shapes turn the same way; even-odd would cut it out.
  cairo_rectangle(cr, p::FACE_CX - 46, 300, 92, 100);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
  Colour base = kind == 0 ? Colour::hex(0xfdfcff) : kind == 1 ? Colour::hex(0xf8b3c8) : Colour::hex(0xa9e3b5);
  cairo_paint(cr);
  set(cr, base);
  cairo_paint(cr);
  draw::Random r(kind + 20);
  if (kind == 0) {  // foam: bubbles
    for (int i = 0; i < 70; ++i) {
      double x = r.range(160, 482), y = r.range(358, 700), rad = r.range(4, 14);
      draw::ellipse(cr, x, y, rad, rad);
      set(cr, Colour::hex(0xdfe9f6, 0.9));
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      draw::ellipse(cr, x - rad * 0.35, y + rad * 0.35, rad * 0.25, rad * 0.25);
      draw::fillFlat(cr, Colour::hex(0xffffff));
    }
  } else if (kind == 1) {  // scrub: granules
    for (int i = 0; i < 260; ++i) {
      draw::ellipse(cr, r.range(160, 482), r.range(358, 700), 2.2, 2.2);
      draw::fillFlat(cr, (i % 3 ? Colour::hex(0xe07a9c) : Colour::hex(0xffffff)).withAlpha(0.85));
    }
  } else {  // clay: glossy streaks
    for (int i = 0; i < 14; ++i) {
      double x = r.range(170, 470), y = r.range(370, 690);
      cairo_move_to(cr, x - 20, y);
      cairo_curve_to(cr, x - 5, y + 8, x + 5, y + 8, x + 20, y);
      draw::outline(cr, Colour::hex(0xdaf5df, 0.8), 4);
    }
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  queen::eyePath(cr, -1, 9);
  queen::eyePath(cr, 1, 9);
  draw::ellipse(cr, p::MOUTH.x, p::MOUTH.y, 58, 30);
  cairo_fill(cr);
  // Popping the group also brings back the state that cairo_push_group saved, so the clip, the
  // fill rule and the CLEAR operator are gone when the mask is painted.
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.96);
}

// Draws from the outside in: each smaller disc covers the middle of the one before, and the green
// left beyond 0.86 r is the peel.
void cucumberSlice(cairo_t* cr, double cx, double cy, double r) {
  draw::softShadow(cr, cx + r * 0.05, cy - r * 0.08, r * 1.05, r * 1.05, 0.3);
  draw::ellipse(cr, cx, cy, r, r);
  draw::fillShaded(cr, Colour::hex(0x3f9a3a), std::max(1.5, r * 0.04));
  draw::ellipse(cr, cx, cy, r * 0.86, r * 0.86);
  draw::fillFlat(cr, Colour::hex(0xc8ef9e));
  draw::ellipse(cr, cx, cy, r * 0.62, r * 0.62);
  draw::fillFlat(cr, Colour::hex(0xe2f9c2));
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4 + 0.2;
    draw::ellipse(cr, cx + r * 0.4 * std::cos(a), cy + r * 0.4 * std::sin(a), r * 0.07, r * 0.12);
    draw::fillFlat(cr, Colour::hex(0xf8fff0));
  }
  draw::gloss(cr, cx - r * 0.3, cy + r * 0.35, r * 0.35, r * 0.18, 0.6);
}

}  // namespace

void drawCucumberSlice(cairo_t* cr, double cx, double cy, double r) { cucumberSlice(cr, cx, cy, r); }

bool paintSpa(cairo_t* cr, const Entry& e) {
  const std::string& s = e.path;
  if (s.rfind("spa/", 0) != 0) return false;
  if (s.rfind("spa/tools/", 0) == 0) return paintSpaTool(cr, e);
  if (s.rfind("spa/model-", 0) == 0) {
    at(cr, p::MODEL);
    queen::drawHead(cr, queen::look(trailingNumber(s)), queen::Skin::Tired);
  } else if (s.rfind("spa/spa-skin-color-", 0) == 0) {
    at(cr, p::MODEL);
    queen::drawSkinCream(cr, queen::look(trailingNumber(s)));
  } else if (s.rfind("spa/spa-closedeyes-suncream-", 0) == 0) {
    // Tested before the plain closed eyes below, because "spa/spa-closedeyes-" is also the start
    // of these names and would take them with false as the last argument.
    at(cr, p::CLOSED_EYES);
    queen::drawClosedEyes(cr, queen::look(trailingNumber(s)), true);
  } else if (s.rfind("spa/spa-closedeyes-", 0) == 0) {
    at(cr, p::CLOSED_EYES);
    queen::drawClosedEyes(cr, queen::look(trailingNumber(s)), false);
  } else if (s.rfind("spa/spa-hair", 0) == 0) {
    at(cr, p::SPA_HAIR);
    queen::drawSpaHair(cr, queen::hairColour(queen::look(trailingNumber(s)).hairColour));
  } else if (s.rfind("spa/spa-brown-", 0) == 0) {
    at(cr, p::SPA_BROWS);
    strayBrowHairs(cr, queen::look(trailingNumber(s)));
  } else if (s == "spa/bra.png") {
    at(cr, p::BRA);
    robeTop(cr);
  } else if (s == "spa/spa-towel.png") {
    at(cr, p::TOWEL);
    towel(cr);
  } else if (s == "spa/spa-dirty.png") {
    at(cr, p::DIRT);
    dirt(cr);
  } else if (s == "spa/spa-acne.png") {
    at(cr, p::ACNE);
    pimples(cr);
  } else if (s == "spa/spa-cleanser.png" || s == "spa/spa-frosting.png" || s == "spa/spa-ice-mask.png") {
    at(cr, p::FACE_MASK);
    faceMask(cr, s == "spa/spa-cleanser.png" ? 0 : s == "spa/spa-frosting.png" ? 1 : 2);
  } else if (s == "spa/spa-eyemask-left.png") {
    // No at() here: the slice is centred in the image's own pixels with a margin of 4, since one
    // picture is placed on both eyes.
    cucumberSlice(cr, e.width / 2.0, e.height / 2.0, e.width / 2.0 - 4);
  } else if (s == "spa/spa-lash.png") {
    at(cr, p::EYELASH);
    queen::drawBaseLashes(cr, Colour::hex(0x3a2430));
  } else {
    // This function has drawn nothing by now, so paintEntry can go on to the other painters and
    // the placeholder.
    return false;
  }
  return true;
}

}  // namespace content
