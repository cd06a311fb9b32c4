#include "Queen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Placement.h"

namespace content::queen {

namespace p = placement;
using draw::set;

namespace {
const Colour INK = Colour::hex(0x4a2a3a);
constexpr double CX = p::FACE_CX;

void eyeLocal(cairo_t* cr, double grow) {
  // Outer corner towards +x.
  double g = grow;
  cairo_move_to(cr, -42 - g, -2);
  cairo_curve_to(cr, -24, 28 + g * 1.2, 22, 32 + g * 1.2, 44 + g, 4);
  cairo_curve_to(cr, 26, -20 - g, -22, -20 - g, -42 - g, -2);
  cairo_close_path(cr);
}

void atEye(cairo_t* cr, int side) {
  const auto& e = side < 0 ? p::EYE_LEFT : p::EYE_RIGHT;
  cairo_translate(cr, e.x, e.y);
  cairo_scale(cr, side < 0 ? -1 : 1, 1);
}

void upperLid(cairo_t* cr) {
  cairo_move_to(cr, -42, -2);
  cairo_curve_to(cr, -24, 28, 22, 32, 44, 4);
}
}  // namespace

const Look& look(int character) {
  static const Look looks[3] = {
      {"Aurelia", Colour::hex(0xffe2d2), Colour::hex(0x3b86e0), 5, 2, Colour::hex(0xe46a86), false, false},
      {"Zara", Colour::hex(0xc98b62), Colour::hex(0x7a4520), 1, 0, Colour::hex(0xb8405a), false, true},
      {"Ruby", Colour::hex(0xffd6bf), Colour::hex(0x38a35a), 0, 1, Colour::hex(0xe0505a), true, false},
  };
  return looks[(character - 1 + 3) % 3];
}

Colour hairColour(int index) {
  static const unsigned c[5] = {0x2e2433, 0xb5462b, 0xf0c35a, 0x7a4b2a, 0xb497e6};
  return Colour::hex(c[(index % 5 + 5) % 5]);
}

Colour browColour(const Look& l) { return hairColour(l.hairColour).darker(0.25).mix(INK, 0.3); }

void facePath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, CX - 160, 560);
  cairo_curve_to(cr, CX - 160, 470, CX - 82, 360, CX, p::CHIN_Y);
  cairo_curve_to(cr, CX + 82, 360, CX + 160, 470, CX + 160, 560);
  cairo_save(cr);
  cairo_translate(cr, CX, 560);
  cairo_scale(cr, 160, p::HEAD_TOP_Y - 560);
  cairo_arc(cr, 0, 0, 1, 0, M_PI);
  cairo_restore(cr);
  cairo_close_path(cr);
}

void eyePath(cairo_t* cr, int side, double grow) {
  cairo_save(cr);
  atEye(cr, side);
  eyeLocal(cr, grow);
  cairo_restore(cr);
}

void lipsPath(cairo_t* cr) {
  const double x = p::MOUTH.x, y = p::MOUTH.y;
  cairo_move_to(cr, x - 48, y + 1);
  cairo_curve_to(cr, x - 36, y + 12, x - 24, y + 20, x - 13, y + 19);
  cairo_curve_to(cr, x - 6, y + 18, x - 3, y + 14, x, y + 13);
  cairo_curve_to(cr, x + 3, y + 14, x + 6, y + 18, x + 13, y + 19);
  cairo_curve_to(cr, x + 24, y + 20, x + 36, y + 12, x + 48, y + 1);
  cairo_curve_to(cr, x + 34, y - 20, x - 34, y - 20, x - 48, y + 1);
  cairo_close_path(cr);
}

void browPath(cairo_t* cr, int side, int shape) {
  cairo_save(cr);
  atEye(cr, side);
  double lift = shape == 1 ? 8 : shape == 2 ? -4 : 0, thick = shape == 3 ? 6 : 9;
  cairo_move_to(cr, -40, 56);
  cairo_curve_to(cr, -20, 66 + lift * 0.5, 4, 72 + lift, 20, 71 + lift);
  cairo_curve_to(cr, 34, 70 + lift, 44, 64 + lift * 0.4, 50, 57);
  cairo_curve_to(cr, 40, 61 + lift * 0.3 - thick * 0.2, 30, 64 + lift - thick, 18, 64 + lift - thick * 0.7);
  cairo_curve_to(cr, 2, 63 + lift - thick, -20, 58 + lift * 0.5 - thick * 0.6, -40, 48);
  cairo_close_path(cr);
  cairo_restore(cr);
}

static void neckAndShoulders(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, CX - 44, 440);
  cairo_line_to(cr, CX - 50, 300);
  cairo_curve_to(cr, CX - 70, 250, CX - 190, 262, CX - 262, 200);
  cairo_curve_to(cr, CX - 312, 150, CX - 322, 40, CX - 333, -109);
  cairo_line_to(cr, CX + 333, -109);
  cairo_curve_to(cr, CX + 322, 40, CX + 312, 150, CX + 262, 200);
  cairo_curve_to(cr, CX + 190, 262, CX + 70, 250, CX + 50, 300);
  cairo_line_to(cr, CX + 44, 440);
  cairo_close_path(cr);
}

static void nosePath(cairo_t* cr) {
  cairo_move_to(cr, CX - 4, 548);
  cairo_curve_to(cr, CX - 8, 530, CX - 16, 515, CX - 12, 506);
  cairo_curve_to(cr, CX - 6, 500, CX + 6, 500, CX + 13, 506);
}

// Her skin before the spa: dulled towards a tired beige.
static Colour tiredSkin(const Look& l) { return l.skin.mix(Colour::hex(0xd8c0b0), 0.25); }

static void bodyOfHead(cairo_t* cr, const Look& l, Skin skin) {
  const Colour s = skin == Skin::Tired ? tiredSkin(l) : l.skin;
  neckAndShoulders(cr);
  draw::fillShaded(cr, s.darker(0.04), 3);
  // Shadow under the chin and the collarbones.
  draw::softShadow(cr, CX, 355, 70, 40, 0.22);
  cairo_move_to(cr, CX - 150, 215);
  cairo_curve_to(cr, CX - 100, 200, CX - 60, 205, CX - 20, 190);
  cairo_move_to(cr, CX + 150, 215);
  cairo_curve_to(cr, CX + 100, 200, CX + 60, 205, CX + 20, 190);
  draw::outline(cr, s.darker(0.22), 3);
  // Ears.
  for (int side : {-1, 1}) {
    draw::ellipse(cr, CX + side * (p::EAR_X - 4), p::EAR_Y, 20, p::EAR_HALF_HEIGHT);
    draw::fillShaded(cr, s, 3);
    draw::ellipse(cr, CX + side * (p::EAR_X - 2), p::EAR_Y + 2, 8, p::EAR_HALF_HEIGHT * 0.52);
    draw::fillFlat(cr, s.darker(0.12));
  }
  facePath(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(CX - 30, 600, 40, CX, 540, 240);
  Colour hi = s.lighter(0.25), lo = s.darker(0.06);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  set(cr, s.darker(0.45));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

static void openEye(cairo_t* cr, int side, const Look& l) {
  cairo_save(cr);
  atEye(cr, side);
  eyeLocal(cr, 0);
  set(cr, Colour::hex(0xffffff));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  // Iris, drawn in the unmirrored sense so the glint sits on the same side of both eyes.
  cairo_scale(cr, side < 0 ? -1 : 1, 1);
  draw::ellipse(cr, 0, 3, p::IRIS_RADIUS, p::IRIS_RADIUS + 1);
  draw::fillShaded(cr, l.iris, 2);
  draw::ellipse(cr, 0, 3, 9, 10);
  draw::fillFlat(cr, Colour::hex(0x1a1020));
  draw::ellipse(cr, 7, 12, 6, 6);
  draw::fillFlat(cr, Colour::hex(0xffffff, 0.95));
  draw::ellipse(cr, -7, -5, 3, 3);
  draw::fillFlat(cr, Colour::hex(0xffffff, 0.8));
  // Upper lid shadow.
  cairo_restore(cr);
  cairo_new_path(cr);
  upperLid(cr);
  cairo_curve_to(cr, 40, 10, 20, 24, -40, 2);
  cairo_close_path(cr);
  draw::fillFlat(cr, Colour::hex(0x000000, 0.0));
  // Lid line and a flick of natural lashes at the outer corner.
  upperLid(cr);
  draw::outline(cr, INK, 4.5);
  for (int i = 0; i < 3; ++i) {
    double x = 30 + i * 6, y = 24 - i * 7;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 8, y + 7);
  }
  draw::outline(cr, INK, 2.5);
  // Crease.
  cairo_move_to(cr, -30, 30);
  cairo_curve_to(cr, -10, 44, 20, 46, 38, 30);
  draw::outline(cr, l.skin.darker(0.25), 2);
  cairo_restore(cr);
}

void drawHead(cairo_t* cr, const Look& l, Skin skin) {
  bodyOfHead(cr, l, skin);
  // Cheeks.
  for (const auto& c : {p::CHEEK_LEFT, p::CHEEK_RIGHT}) {
    // The makeup scene paints the blusher: its clean face keeps only a trace of colour.
    double a = skin == Skin::Clean ? 0.05 : 0.12;
    cairo_pattern_t* g = cairo_pattern_create_radial(c.x, c.y, 2, c.x, c.y, 42);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.5, 0.55, a);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.5, 0.55, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, c.x, c.y, 42, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  if (l.freckles) {
    draw::Random r(7);
    for (int i = 0; i < 26; ++i) {
      int side = i % 2 ? 1 : -1;
      double x = CX + side * r.range(30, 95), y = r.range(485, 535);
      draw::ellipse(cr, x, y, 2.2, 2.0);
      draw::fillFlat(cr, l.skin.darker(0.35).withAlpha(0.6));
    }
  }
  if (l.beautyMark) {
    draw::ellipse(cr, CX + 72, 440, 3, 3);
    draw::fillFlat(cr, l.skin.darker(0.6));
  }
  nosePath(cr);
  draw::outline(cr, l.skin.darker(0.3), 2.5);
  draw::gloss(cr, CX + 2, 528, 5, 14, 0.35);
  // Mouth: natural lips, so that a lipstick shows.
  lipsPath(cr);
  draw::fillShaded(cr, l.lips.mix(l.skin, 0.55).mix(Colour::hex(0xc89a8c), 0.15), 2);
  cairo_move_to(cr, p::MOUTH.x - 44, p::MOUTH.y + 2);
  cairo_curve_to(cr, p::MOUTH.x - 20, p::MOUTH.y - 3, p::MOUTH.x + 20, p::MOUTH.y - 3, p::MOUTH.x + 44,
                 p::MOUTH.y + 2);
  draw::outline(cr, l.lips.darker(0.45), 2.5);
  draw::gloss(cr, p::MOUTH.x + 8, p::MOUTH.y - 9, 14, 4, 0.5);
  openEye(cr, -1, l);
  openEye(cr, 1, l);
  // Soft brows on the clean face, so that a painted pair reads over them.
  drawBrows(cr, browColour(l), 0, skin == Skin::Clean ? 0.55 : 1);
}

Colour creamColour(const Look& l) {
  // Her own skin, a little freed of its tiredness and a shade lighter: the cream evens and glows, it does
  // not tint her.
  return l.skin.mix(tiredSkin(l), 0.7).lighter(0.18);
}

void drawSkinCream(cairo_t* cr, const Look& l) {
  // Face, ears, neck and shoulders, well under the robe's edge: so much of the picture that creaming the
  // face and neck counts for a good share of it. Nothing the spa takes away is in it: no hairs, dirt or
  // pimples; her brows, eyes and lips stay her own.
  const Colour cream = creamColour(l);
  cairo_push_group(cr);
  // The skin's parts in one even layer, a little of the skin showing through.
  cairo_push_group(cr);
  cairo_rectangle(cr, -20, 30, 700, 900);
  cairo_clip(cr);
  set(cr, cream);
  neckAndShoulders(cr);
  cairo_fill(cr);
  for (int side : {-1, 1}) draw::ellipse(cr, CX + side * (p::EAR_X - 4), p::EAR_Y, 20, p::EAR_HALF_HEIGHT);
  cairo_fill(cr);
  facePath(cr);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.85);
  // A soft glow where light falls, so that the cream shows by its sheen.
  draw::gloss(cr, CX - 70, 610, 60, 40, 0.2);
  draw::gloss(cr, p::CHEEK_LEFT.x + 12, p::CHEEK_LEFT.y + 12, 30, 18, 0.12);
  draw::gloss(cr, p::CHEEK_RIGHT.x - 12, p::CHEEK_RIGHT.y + 12, 30, 18, 0.12);
  draw::gloss(cr, CX - 160, 215, 70, 22, 0.15);
  draw::gloss(cr, CX + 160, 215, 70, 22, 0.15);
  nosePath(cr);
  draw::outline(cr, cream.darker(0.3).withAlpha(0.5), 2.5);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  eyePath(cr, -1, 2);
  eyePath(cr, 1, 2);
  lipsPath(cr);
  cairo_fill(cr);
  for (int side : {-1, 1}) {
    browPath(cr, side, 0);
    cairo_fill(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

void drawClosedEyes(cairo_t* cr, const Look& l, bool cream) {
  // The lids in the tone of the tired face around them, so that they close as skin, not as patches.
  Colour lid = cream ? creamColour(l) : tiredSkin(l).lighter(0.06);
  for (int side : {-1, 1}) {
    cairo_save(cr);
    atEye(cr, side);
    eyeLocal(cr, 4);
    set(cr, lid);
    cairo_fill(cr);
    // The open eye's flick of lashes at the outer corner stands outside the lid: skin over it, or the
    // closed eye keeps three lashes pointing up.
    for (int i = 0; i < 3; ++i) {
      double x = 30 + i * 6, y = 24 - i * 7;
      cairo_move_to(cr, x - 1, y - 1);
      cairo_line_to(cr, x + 9, y + 8);
    }
    draw::outline(cr, cream ? creamColour(l) : tiredSkin(l), 5);
    draw::gloss(cr, 0, 14, 30, 10, cream ? 0.5 : 0.25);
    // The creamed lids keep their lash line and lashes: the cream lies on the lid, not over the lashes.
    cairo_move_to(cr, -42, 0);
    cairo_curve_to(cr, -20, -14, 20, -12, 46, 4);
    draw::outline(cr, INK, 4);
    for (int i = 0; i < 5; ++i) {
      double x = -14 + i * 13, y = -9 + i * 2.6;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 4, y - 10);
    }
    draw::outline(cr, INK, 2.5);
    cairo_move_to(cr, -30, 18);
    cairo_curve_to(cr, -10, 30, 20, 30, 38, 18);
    draw::outline(cr, (cream ? creamColour(l) : l.skin).darker(0.22), 2);
    cairo_restore(cr);
  }
}

void drawIrises(cairo_t* cr, const Colour& c) {
  Look l = look(1);
  l.iris = c;
  for (int side : {-1, 1}) {
    cairo_save(cr);
    // The whole eye's opening and a little more than the face's own iris, so that no rim of the old
    // colour shows at the lower lid.
    eyePath(cr, side, 0.5);
    cairo_clip(cr);
    const auto& e = side < 0 ? p::EYE_LEFT : p::EYE_RIGHT;
    draw::ellipse(cr, e.x, e.y + 3, p::IRIS_RADIUS + 1.5, p::IRIS_RADIUS + 2.5);
    draw::fillShaded(cr, c, 2);
    // A ring of lighter flecks gives the iris depth.
    for (int i = 0; i < 12; ++i) {
      double a = i * M_PI / 6;
      cairo_move_to(cr, e.x + 10 * std::cos(a), e.y + 3 + 10 * std::sin(a));
      cairo_line_to(cr, e.x + 18 * std::cos(a), e.y + 3 + 18 * std::sin(a));
    }
    draw::outline(cr, c.lighter(0.4).withAlpha(0.6), 1.5);
    draw::ellipse(cr, e.x, e.y + 3, 9, 10);
    draw::fillFlat(cr, Colour::hex(0x1a1020));
    draw::ellipse(cr, e.x + 7, e.y + 12, 6, 6);
    draw::fillFlat(cr, Colour::hex(0xffffff, 0.95));
    draw::ellipse(cr, e.x - 7, e.y - 5, 3, 3);
    draw::fillFlat(cr, Colour::hex(0xffffff, 0.8));
    cairo_restore(cr);
    // The lid line stays on top of the new iris.
    cairo_save(cr);
    atEye(cr, side);
    upperLid(cr);
    draw::outline(cr, INK, 4.5);
    cairo_restore(cr);
  }
}

void drawBrows(cairo_t* cr, const Colour& c, int shape, double alpha) {
  for (int side : {-1, 1}) {
    browPath(cr, side, shape);
    draw::fillShaded(cr, c.withAlpha(alpha), 1.5);
    // Hair strokes.
    cairo_save(cr);
    browPath(cr, side, shape);
    cairo_clip(cr);
    atEye(cr, side);
    for (int i = 0; i < 14; ++i) {
      double x = -40 + i * 6.5;
      cairo_move_to(cr, x, 50);
      cairo_line_to(cr, x + 6, 76);
    }
    draw::outline(cr, c.darker(0.3).withAlpha(0.5 * alpha), 1.2);
    cairo_restore(cr);
  }
}

void drawBaseLashes(cairo_t* cr, const Colour& c) {
  // The face's own lashes: fine and short, so that any painted pair stands out beyond them.
  for (int side : {-1, 1}) {
    cairo_save(cr);
    atEye(cr, side);
    upperLid(cr);
    draw::outline(cr, c, 2.5);
    for (int i = 0; i < 5; ++i) {
      double t = 0.45 + 0.55 * i / 4, u = 1 - t;
      double x = u * u * u * -42 + 3 * u * u * t * -24 + 3 * u * t * t * 22 + t * t * t * 44;
      double y = u * u * u * -2 + 3 * u * u * t * 28 + 3 * u * t * t * 32 + t * t * t * 4;
      double ang = M_PI / 2 - 1.1 * (t - 0.3);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 6 * std::cos(ang), y + 6 * std::sin(ang));
    }
    draw::outline(cr, c, 1.4);
    cairo_restore(cr);
  }
}

void drawLashes(cairo_t* cr, const Colour& c, int shape) {
  // Painted lashes: a thick lash line and long lashes fanning out to the outer corner, each shape bolder
  // than the last, all well beyond the face's own fine lashes. Their tips stay inside the picture.
  const int count = shape == 0 ? 8 : shape == 3 ? 13 : 10;
  const double length = shape == 0 ? 17 : shape == 1 ? 23 : shape == 2 ? 21 : 26;
  const double width = shape == 3 ? 3.8 : shape == 0 ? 2.8 : 3.2;
  const double top = 36, edge = 64;  // the picture's edges: 37 above the eye's centre, 68 beyond it
  for (int side : {-1, 1}) {
    cairo_save(cr);
    atEye(cr, side);
    upperLid(cr);
    draw::outline(cr, c.darker(0.2), shape == 3 ? 8 : 6.5);
    for (int i = 0; i < count; ++i) {
      double t = 0.12 + 0.88 * i / (count - 1);
      // Point on the lid curve (cubic), and a lash fanning from upright to outwards.
      double u = 1 - t;
      double x = u * u * u * -42 + 3 * u * u * t * -24 + 3 * u * t * t * 22 + t * t * t * 44;
      double y = u * u * u * -2 + 3 * u * u * t * 28 + 3 * u * t * t * 32 + t * t * t * 4;
      double ang = M_PI * 0.62 - 1.45 * t;
      double len = length * (0.7 + 0.45 * t);
      if (y + len * std::sin(ang) > top) len = (top - y) / std::sin(ang);
      if (x + len * std::cos(ang) > edge) len = (edge - x) / std::cos(ang);
      double ex = x + len * std::cos(ang), ey = y + len * std::sin(ang);
      cairo_move_to(cr, x, y);
      if (shape == 2) {  // curled: rising steeply, the tip swept outwards
        double a1 = ang + 0.35, a2 = ang - 0.3;
        cairo_curve_to(cr, x + len * 0.5 * std::cos(a1), y + len * 0.5 * std::sin(a1),
                       x + len * 0.85 * std::cos(ang), y + len * 0.85 * std::sin(ang), x + len * std::cos(a2),
                       std::min(top, y + len * std::sin(a2)));
      } else
        cairo_line_to(cr, ex, ey);
    }
    draw::outline(cr, c, width);
    if (shape == 3) {  // a flared wing of lashes at the corner
      cairo_move_to(cr, 40, 6);
      cairo_line_to(cr, 62, 16);
      cairo_move_to(cr, 38, 2);
      cairo_line_to(cr, 60, 4);
      draw::outline(cr, c, 4);
    }
    cairo_restore(cr);
  }
}

void drawEyeliner(cairo_t* cr, const Colour& c, int style) {
  // A bold line along the upper lid that thickens to a wing at the outer corner, and a finer line along
  // the lower lid: a finished eye, not a hairline.
  const double wing = style % 2 ? 19 : 14;
  for (int side : {-1, 1}) {
    cairo_save(cr);
    atEye(cr, side);
    cairo_move_to(cr, -43, -2);
    cairo_curve_to(cr, -22, 32, 20, 45, 47, 15);
    cairo_line_to(cr, 44 + wing, 10 + wing * 0.85);
    cairo_curve_to(cr, 40, 2, 22, 27, -40, -5);
    cairo_close_path(cr);
    draw::fillFlat(cr, c);
    // Lower lid, tapering from the corner to the inner end.
    cairo_move_to(cr, 46, 3);
    cairo_curve_to(cr, 26, -18, -14, -20, -36, -6);
    cairo_curve_to(cr, -14, -25, 30, -25, 53, 6);
    cairo_close_path(cr);
    draw::fillFlat(cr, c.withAlpha(0.85));
    cairo_restore(cr);
  }
}

void drawEyeshadow(cairo_t* cr, const Colour& c, bool shimmer) {
  // The lid from the lash line up towards the brow, swept out past the outer corner, and a softer smudge
  // under the lower lid: strongest at the lashes, fading upwards but never to nothing, so that a painted
  // lid counts as painted and the colour sits on the lid, not in the corners.
  for (int side : {-1, 1}) {
    cairo_save(cr);
    atEye(cr, side);
    cairo_push_group(cr);
    cairo_move_to(cr, -52, 2);
    cairo_curve_to(cr, -48, 42, -12, 58, 18, 57);
    cairo_curve_to(cr, 46, 56, 66, 44, 70, 22);
    cairo_curve_to(cr, 72, 8, 60, -2, 46, -2);
    cairo_curve_to(cr, 30, -28, -20, -30, -42, -12);
    cairo_curve_to(cr, -50, -6, -52, -2, -52, 2);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -25, 0, 58);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 0.3, c.r, c.g, c.b, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 0.66, c.r, c.g, c.b, 0.92);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.35);
    // A faint rim outside the edge softens it.
    cairo_path_t* lid = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, lid);
    draw::outline(cr, c.withAlpha(0.14), 7);
    cairo_append_path(cr, lid);
    cairo_path_destroy(lid);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_destroy(g);
    // The eye itself stays clear.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    eyeLocal(cr, 0.5);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (shimmer)
      for (int i = 0; i < 7; ++i)
        draw::sparkle(cr, -30 + i * 13, 38 + (i % 2) * 6, 4, Colour::hex(0xffffff, 0.8));
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
  }
}

void drawBlusher(cairo_t* cr, const Colour& c, bool starry) {
  for (const auto& k : {p::CHEEK_LEFT, p::CHEEK_RIGHT}) {
    // A wide oval that fades out 40 points above the cheek's centre, inside the picture's top edge (42
    // above): a rounder glow was cut there into a straight line across the stroke.
    cairo_save(cr);
    cairo_translate(cr, k.x, k.y);
    cairo_scale(cr, 1, 0.8);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 4, 0, 0, 50);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0.6, c.r, c.g, c.b, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    if (starry) {
      draw::Random r(static_cast<unsigned>(k.x));
      for (int i = 0; i < 7; ++i)
        draw::sparkle(cr, k.x + r.range(-34, 34), k.y + r.range(-26, 26), r.range(4, 8),
                      Colour::hex(0xffffff, 0.9));
    }
  }
}

void drawLipColour(cairo_t* cr, const Colour& c, bool starry) {
  lipsPath(cr);
  draw::fillShaded(cr, c, 2);
  cairo_move_to(cr, p::MOUTH.x - 44, p::MOUTH.y + 2);
  cairo_curve_to(cr, p::MOUTH.x - 20, p::MOUTH.y - 3, p::MOUTH.x + 20, p::MOUTH.y - 3, p::MOUTH.x + 44,
                 p::MOUTH.y + 2);
  draw::outline(cr, c.darker(0.4), 2.5);
  draw::gloss(cr, p::MOUTH.x + 8, p::MOUTH.y - 9, 16, 5, 0.7);
  draw::gloss(cr, p::MOUTH.x - 16, p::MOUTH.y + 12, 8, 3, 0.5);
  if (starry) {
    cairo_save(cr);
    lipsPath(cr);
    cairo_clip(cr);
    draw::Random r(3);
    for (int i = 0; i < 14; ++i)
      draw::sparkle(cr, p::MOUTH.x + r.range(-40, 40), p::MOUTH.y + r.range(-14, 16), r.range(2.5, 5),
                    Colour::hex(0xffffff, 0.9));
    cairo_restore(cr);
  }
}

// Hair: a mass around the head with the face cut out below the fringe, then strands and a shine band.
static void hairMass(cairo_t* cr, int style) {
  const double top = p::HEAD_TOP_Y + 22;
  auto cap = [&](double extra) { draw::ellipse(cr, CX, 585, 182 + extra, top - 585 + extra * 0.3); };
  auto wavySide = [&](int side, double bottom, double outer, double amp) {
    double x0 = CX + side * 150;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, 700);
    cairo_curve_to(cr, CX + side * (outer + 30), 640, CX + side * (outer + 10), 500, CX + side * outer, 420);
    int waves = 5;
    for (int i = 0; i < waves; ++i) {
      double y1 = 420 - (420 - bottom) * (i + 0.5) / waves, y2 = 420 - (420 - bottom) * (i + 1) / waves;
      cairo_curve_to(cr, CX + side * (outer + amp), y1 + 20, CX + side * (outer + amp), y1 - 10,
                     CX + side * outer, y2);
    }
    cairo_curve_to(cr, CX + side * (outer - 40), bottom - 10, CX + side * 150, bottom + 10, CX + side * 120,
                   bottom + 40);
    cairo_curve_to(cr, CX + side * 130, 320, CX + side * 150, 430, CX + side * 150, 560);
    cairo_close_path(cr);
  };
  switch (style) {
    case 0:  // long waves
      cap(6);
      wavySide(-1, 70, 205, 22);
      wavySide(1, 70, 205, 22);
      break;
    case 1:  // bob
      cap(10);
      cairo_new_sub_path(cr);
      cairo_move_to(cr, CX - 190, 600);
      cairo_curve_to(cr, CX - 200, 500, CX - 200, 420, CX - 150, 395);
      cairo_line_to(cr, CX + 150, 395);
      cairo_curve_to(cr, CX + 200, 420, CX + 200, 500, CX + 190, 600);
      cairo_close_path(cr);
      break;
    case 2:  // high bun
      cap(-4);
      draw::ellipse(cr, CX, p::HEAD_TOP_Y + 12, 50, 30);
      break;
    case 3: {  // side braid over the left shoulder
      cap(4);
      cairo_new_sub_path(cr);
      cairo_move_to(cr, CX - 178, 620);
      cairo_curve_to(cr, CX - 200, 520, CX - 190, 470, CX - 160, 440);
      cairo_line_to(cr, CX - 130, 520);
      cairo_close_path(cr);
      for (int i = 0; i < 8; ++i) {
        double y = 430 - i * 42, x = CX - 170 + i * 7;
        draw::ellipse(cr, x, y, 34 - i * 1.5, 26);
      }
      break;
    }
    case 4:  // pigtails
      cap(4);
      for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, CX + side * 170, 650);
        cairo_curve_to(cr, CX + side * 260, 600, CX + side * 250, 350, CX + side * 200, 180);
        cairo_curve_to(cr, CX + side * 190, 260, CX + side * 165, 420, CX + side * 160, 580);
        cairo_close_path(cr);
      }
      break;
    case 5:  // long straight
      cap(8);
      for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, CX + side * 150, 720);
        cairo_curve_to(cr, CX + side * 205, 680, CX + side * 200, 500, CX + side * 196, 60);
        cairo_line_to(cr, CX + side * 118, 50);
        cairo_curve_to(cr, CX + side * 128, 300, CX + side * 152, 420, CX + side * 150, 560);
        cairo_close_path(cr);
      }
      break;
    default: {  // curly updo
      cap(2);
      for (int i = 0; i < 11; ++i) {
        double a = M_PI * (0.05 + 0.9 * i / 10.0);
        draw::ellipse(cr, CX + 178 * std::cos(a), 600 + 200 * std::sin(a), 44, 40);
      }
      for (int side : {-1, 1}) {
        draw::ellipse(cr, CX + side * 186, 560, 30, 36);
        draw::ellipse(cr, CX + side * 182, 505, 22, 34);
      }
      break;
    }
  }
}

static void fringeHole(cairo_t* cr, int style) {
  // The face below the fringe line stays clear.
  cairo_save(cr);
  facePath(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  switch (style) {
    case 1:  // straight fringe
      cairo_rectangle(cr, CX - 200, 0, 400, 690);
      break;
    case 0:
    case 3:  // side-swept fringe
      cairo_move_to(cr, CX - 200, 0);
      cairo_line_to(cr, CX - 200, 690);
      cairo_curve_to(cr, CX - 80, 730, CX + 40, 700, CX + 200, 650);
      cairo_line_to(cr, CX + 200, 0);
      cairo_close_path(cr);
      break;
    default:  // brushed back: forehead free
      cairo_move_to(cr, CX - 200, 0);
      cairo_line_to(cr, CX - 200, 610);
      cairo_curve_to(cr, CX - 110, 712, CX + 110, 712, CX + 200, 610);
      cairo_line_to(cr, CX + 200, 0);
      cairo_close_path(cr);
      break;
  }
  cairo_fill(cr);
  cairo_restore(cr);
  // Keep the ears' lobes free for the earrings: the ear's own outline below the pierced point.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 700, p::EAR_LOBE_Y + 12);
  cairo_clip(cr);
  for (int side : {-1, 1})
    draw::ellipse(cr, CX + side * (p::EAR_X - 4), p::EAR_Y, 21.5, p::EAR_HALF_HEIGHT + 1.5);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Turns every sub-path of the current path the same way round, so that the winding rule fills their
// union: a part drawn mirrored (the right-hand strands) would otherwise cancel the cap where they overlap
// and leave a hole at the temple.
static void oneWinding(cairo_t* cr) {
  struct Segment {
    bool curve;
    double c1x, c1y, c2x, c2y, x, y;
  };
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  std::vector<Segment> sub;
  double sx = 0, sy = 0;
  auto flush = [&] {
    if (sub.empty()) return;
    // Twice the signed area of the polygon of end points and control points is enough for its sense.
    double area = 0, px = sx, py = sy;
    for (const Segment& g : sub) {
      area += px * g.y - g.x * py;
      px = g.x, py = g.y;
    }
    area += px * sy - sx * py;
    if (area >= 0) {
      cairo_move_to(cr, sx, sy);
      for (const Segment& g : sub)
        g.curve ? cairo_curve_to(cr, g.c1x, g.c1y, g.c2x, g.c2y, g.x, g.y) : cairo_line_to(cr, g.x, g.y);
    } else {
      cairo_move_to(cr, sub.back().x, sub.back().y);
      for (size_t i = sub.size(); i-- > 0;) {
        const double ex = i ? sub[i - 1].x : sx, ey = i ? sub[i - 1].y : sy;
        const Segment& g = sub[i];
        g.curve ? cairo_curve_to(cr, g.c2x, g.c2y, g.c1x, g.c1y, ex, ey) : cairo_line_to(cr, ex, ey);
      }
    }
    cairo_close_path(cr);
    sub.clear();
  };
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t* d = &path->data[i];
    switch (d->header.type) {
      case CAIRO_PATH_MOVE_TO:
        flush();
        sx = d[1].point.x, sy = d[1].point.y;
        break;
      case CAIRO_PATH_LINE_TO:
        sub.push_back({false, 0, 0, 0, 0, d[1].point.x, d[1].point.y});
        break;
      case CAIRO_PATH_CURVE_TO:
        sub.push_back({true, d[1].point.x, d[1].point.y, d[2].point.x, d[2].point.y, d[3].point.x, d[3].point.y});
        break;
      case CAIRO_PATH_CLOSE_PATH:
        break;
    }
  }
  flush();
  cairo_path_destroy(path);
}

void drawHair(cairo_t* cr, int style, const Colour& c) {
  cairo_push_group(cr);
  hairMass(cr, style);
  oneWinding(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_path_t* mass = cairo_copy_path(cr);
  draw::fillShaded(cr, c, 0);
  // Strands.
  cairo_save(cr);
  cairo_append_path(cr, mass);
  cairo_clip(cr);
  for (int i = -9; i <= 9; ++i) {
    double x = CX + i * 21;
    cairo_move_to(cr, CX + i * 6, p::HEAD_TOP_Y + 30);
    cairo_curve_to(cr, x + i * 4, 680, x + i * 6, 400, x + i * 7, 40);
  }
  draw::outline(cr, c.darker(0.25).withAlpha(0.45), 2);
  // Shine band across the crown.
  cairo_new_path(cr);
  cairo_arc(cr, CX, 585, 150, M_PI * 0.18, M_PI * 0.82);
  draw::outline(cr, c.lighter(0.55).withAlpha(0.55), 14);
  cairo_restore(cr);
  // Only the mass's outer edge: the outlines of its overlapping parts (the cap's rim) would cross the
  // side strands like the edge of a helmet.
  cairo_push_group(cr);
  cairo_append_path(cr, mass);
  draw::outline(cr, c.darker(0.5), 6);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_append_path(cr, mass);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_path_destroy(mass);
  if (style == 3)
    for (int i = 1; i < 8; ++i) {
      double y = 430 - i * 42 + 21, x = CX - 170 + i * 7 - 3;
      cairo_move_to(cr, x - 26, y + 8);
      cairo_curve_to(cr, x - 8, y - 6, x + 8, y - 6, x + 26, y + 8);
      draw::outline(cr, c.darker(0.45), 2.5);
    }
  if (style == 4)
    for (int side : {-1, 1}) {
      draw::ellipse(cr, CX + side * 188, 620, 20, 14);
      draw::fillShaded(cr, Colour::hex(0xff5c9a), 2);
    }
  if (style == 2) {
    // The bun stands out from the cap; a ribbon ties it.
    draw::ellipse(cr, CX, p::HEAD_TOP_Y + 12, 50, 30);
    draw::fillShaded(cr, c, 3);
    cairo_move_to(cr, CX - 30, p::HEAD_TOP_Y + 20);
    cairo_curve_to(cr, CX - 10, p::HEAD_TOP_Y + 34, CX + 10, p::HEAD_TOP_Y + 34, CX + 30, p::HEAD_TOP_Y + 20);
    draw::outline(cr, c.darker(0.3), 2.5);
    draw::ellipse(cr, CX, p::HEAD_TOP_Y - 14, 46, 8);
    draw::fillShaded(cr, Colour::hex(0xff5c9a), 2);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  fringeHole(cr, style);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

void drawSpaHair(cairo_t* cr, const Colour& c) {
  // Locks beside the face and the hairline, up to where the towel covers them.
  cairo_push_group(cr);
  for (int side : {-1, 1}) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, CX + side * 120, 735);
    cairo_curve_to(cr, CX + side * 215, 720, CX + side * 225, 600, CX + side * 205, 535);
    cairo_curve_to(cr, CX + side * 185, 560, CX + side * 168, 580, CX + side * 150, 600);
    cairo_close_path(cr);
  }
  cairo_rectangle(cr, CX - 160, 690, 320, 45);
  cairo_path_t* mass = cairo_copy_path(cr);
  draw::fillShaded(cr, c, 0);
  cairo_append_path(cr, mass);
  draw::outline(cr, c.darker(0.5), 3);
  cairo_path_destroy(mass);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_save(cr);
  facePath(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, 700, 694);
  cairo_fill(cr);
  cairo_restore(cr);
  for (int side : {-1, 1}) draw::ellipse(cr, CX + side * p::EAR_X, p::EAR_Y, 20, p::EAR_HALF_HEIGHT + 2);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

void closeUpToModel(cairo_t* cr) {
  cairo_translate(cr, p::MAKEUP_ON_MODEL.x, p::MAKEUP_ON_MODEL.y);
  cairo_scale(cr, p::MAKEUP_SCALE, p::MAKEUP_SCALE);
}

namespace {
constexpr double BX = p::MAKEUP_ON_MODEL.x + p::FACE_CX * p::MAKEUP_SCALE;  // the body's centre line

void limb(cairo_t* cr, double x1, double y1, double r1, double x2, double y2, double r2) {
  double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
  double nx = -dy / len, ny = dx / len;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x1 + nx * r1, y1 + ny * r1);
  cairo_line_to(cr, x2 + nx * r2, y2 + ny * r2);
  cairo_arc_negative(cr, x2, y2, r2, std::atan2(ny, nx), std::atan2(-ny, -nx));
  cairo_line_to(cr, x1 - nx * r1, y1 - ny * r1);
  cairo_arc_negative(cr, x1, y1, r1, std::atan2(-ny, -nx), std::atan2(ny, nx));
  cairo_close_path(cr);
}
}  // namespace

void drawBody(cairo_t* cr, const Look& l) {
  const Colour s = l.skin;
  // Every limb and the torso as one outline: stroke all the parts, then fill them all over the strokes,
  // so the joints show no seams.
  auto parts = [&] {
    cairo_new_path(cr);
    for (int side : {-1, 1}) {
      cairo_new_sub_path(cr);
      cairo_move_to(cr, BX + side * 48, 560);
      cairo_curve_to(cr, BX + side * 46, 450, BX + side * 36, 380, BX + side * 32, 320);
      cairo_curve_to(cr, BX + side * 30, 250, BX + side * 26, 190, BX + side * 24, 150);
      cairo_line_to(cr, BX + side * 12, 150);
      cairo_curve_to(cr, BX + side * 10, 220, BX + side * 6, 280, BX + side * 6, 330);
      cairo_curve_to(cr, BX + side * 4, 400, BX + side * 2, 450, BX, 480);
      cairo_close_path(cr);
      // Foot, pointed like a dancer's.
      cairo_new_sub_path(cr);
      cairo_move_to(cr, BX + side * 25, 160);
      cairo_curve_to(cr, BX + side * 30, 130, BX + side * 26, 112, BX + side * 20, 104);
      cairo_curve_to(cr, BX + side * 14, 112, BX + side * 10, 130, BX + side * 11, 160);
      cairo_close_path(cr);
      // Arm: shoulder, elbow, wrist; the hand by the hip.
      limb(cr, BX + side * 48, 748, 12, BX + side * 66, 665, 10);
      limb(cr, BX + side * 66, 665, 10, BX + side * 75, 602, 7.5);
      draw::ellipse(cr, BX + side * 77, 590, 9, 13);
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, BX - 12, 778);
    cairo_curve_to(cr, BX - 30, 770, BX - 50, 766, BX - 56, 748);
    cairo_curve_to(cr, BX - 50, 720, BX - 44, 700, BX - 38, 680);
    cairo_curve_to(cr, BX - 28, 650, BX - 28, 630, BX - 34, 600);
    cairo_curve_to(cr, BX - 50, 570, BX - 52, 520, BX - 40, 480);
    cairo_line_to(cr, BX + 40, 480);
    cairo_curve_to(cr, BX + 52, 520, BX + 50, 570, BX + 34, 600);
    cairo_curve_to(cr, BX + 28, 630, BX + 28, 650, BX + 38, 680);
    cairo_curve_to(cr, BX + 44, 700, BX + 50, 720, BX + 56, 748);
    cairo_curve_to(cr, BX + 50, 766, BX + 30, 770, BX + 12, 778);
    cairo_close_path(cr);
  };
  parts();
  draw::outline(cr, s.darker(0.45), 4);
  parts();
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  draw::fillShaded(cr, s, 0);
  // Fingers and knees, lightly.
  for (int side : {-1, 1}) {
    cairo_move_to(cr, BX + side * 72, 584);
    cairo_line_to(cr, BX + side * 74, 578);
    cairo_move_to(cr, BX + side * 78, 582);
    cairo_line_to(cr, BX + side * 79, 577);
    draw::outline(cr, s.darker(0.3), 1.5);
  }
  // A plain slip, so the body is dressed even with no dress on.
  cairo_new_path(cr);
  cairo_move_to(cr, BX - 42, 732);
  cairo_curve_to(cr, BX - 20, 722, BX + 20, 722, BX + 42, 732);
  cairo_curve_to(cr, BX + 36, 690, BX + 30, 640, BX + 36, 600);
  cairo_curve_to(cr, BX + 56, 520, BX + 62, 420, BX + 66, 330);
  cairo_curve_to(cr, BX + 20, 318, BX - 20, 318, BX - 66, 330);
  cairo_curve_to(cr, BX - 62, 420, BX - 56, 520, BX - 36, 600);
  cairo_curve_to(cr, BX - 30, 640, BX - 36, 690, BX - 42, 732);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xfbeff4), 2);
  for (int side : {-1, 1}) {
    cairo_move_to(cr, BX + side * 36, 730);
    cairo_line_to(cr, BX + side * 44, 760);
    draw::outline(cr, Colour::hex(0xe8b8cc), 2);
  }
  // The head: the close-up, mapped where the makeup layer rides on the model.
  cairo_save(cr);
  closeUpToModel(cr);
  cairo_rectangle(cr, -20, 300, 700, 600);
  cairo_clip(cr);
  drawHead(cr, l, Skin::Clean);
  cairo_restore(cr);
}

}  // namespace content::queen
