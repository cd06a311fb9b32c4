/*
 * Paints the dress scene's clothes as vector shapes in model-layer points, with y growing upwards
 * and most shapes mirrored about the centre line BX. paint() looks an entry's path up in a table:
 * a big picture moves the context to the item's spot and calls its draw function, while an icon
 * hands a draw function and a box to icons::itemIcon. Colour, cut and trim follow from the item
 * number alone, through remainders and divisions, so a number gives matching choices in the big
 * picture and in the icon.
 */
#include "Outfits.h"

#include <cmath>
#include <string>

#include "Draw.h"
#include "Icons.h"
#include "Jewels.h"
#include "Placement.h"

namespace content::outfits {

namespace p = placement;
using draw::set;

namespace {

// The face's centre, scaled and shifted to where the make-up picture sits on the model. Clothes
// are placed relative to it, so they follow if that placement changes.
constexpr double BX = p::MAKEUP_ON_MODEL.x + p::FACE_CX * p::MAKEUP_SCALE;
constexpr double FLOOR_HEM = 152;  // the long skirts' lowest point: the ankles, just above the shoes

// Has to keep 32 entries, because dresses, shoes and gloves all index it with a literal remainder
// of 32.
const unsigned DRESS_COLOURS[] = {0xff7fb0, 0x7fb8ff, 0xb48aff, 0xffd166, 0x6fe0b8, 0xff8a7a, 0xe04a6a,
                                  0x4a6ae0, 0xffffff, 0xf0a0e0, 0x9ad0ff, 0xffb3c6, 0x5ad0d0, 0xc0e070,
                                  0xff6a3a, 0x8a4ad0, 0xfff0a0, 0xd03a8a, 0x3ab07a, 0xf8c8a8, 0xb0b8ff,
                                  0xff99cc, 0x70d0ff, 0xe8e0ff, 0xffc04a, 0xa0f0d0, 0xd85a5a, 0x6a8aff,
                                  0xffa0a0, 0xc8a0ff, 0x90e090, 0xffe0f0};
const unsigned CAPE_COLOURS[] = {0xc0203a, 0x3a4ac0, 0x8a2ab0, 0x1a8a6a, 0xffffff, 0xff8ab8,
                                 0xe0a020, 0x203060, 0x70c0ff, 0xb0306a, 0xf0e0ff, 0x5a2a8a};
const unsigned ACCENTS[] = {0xf5c542, 0xffffff, 0xff4f7b, 0x4fa3ff, 0xb46cff, 0x5fd98a};

// Numbers start at 1: dress 1 takes entry 0 and dress 32 takes entry 31. A zero would give the
// index -1.
Colour dressColour(int n) { return Colour::hex(DRESS_COLOURS[(n - 1) % 32]); }

// Fills the top from the neckline, which dips to 728 at the centre, down to 636. That is 4 points
// below the skirt's upper edge at 640, so no gap opens at the waist. Sleeve kind 0 matches no
// branch and leaves the dress strapless.
void bodice(cairo_t* cr, const Colour& c, int sleeves) {
  cairo_new_path(cr);
  cairo_move_to(cr, BX - 42, 736);
  cairo_curve_to(cr, BX - 24, 746, BX - 8, 740, BX, 728);
  cairo_curve_to(cr, BX + 8, 740, BX + 24, 746, BX + 42, 736);
  cairo_curve_to(cr, BX + 40, 700, BX + 30, 670, BX + 32, 636);
  cairo_line_to(cr, BX - 32, 636);
  cairo_curve_to(cr, BX - 30, 670, BX - 40, 700, BX - 42, 736);
  cairo_close_path(cr);
  draw::fillShaded(cr, c, 2.5);
  if (sleeves == 1) {  // straps
    // Multiplying the offsets by -1 and then by 1 mirrors one shape to both sides of BX.
    for (int side : {-1, 1}) {
      cairo_move_to(cr, BX + side * 34, 738);
      cairo_line_to(cr, BX + side * 44, 768);
      draw::outline(cr, c.darker(0.15), 5);
    }
  } else if (sleeves == 2) {  // puff sleeves
    for (int side : {-1, 1}) {
      draw::ellipse(cr, BX + side * 54, 742, 18, 16);
      draw::fillShaded(cr, c.lighter(0.1), 2.5);
    }
  } else if (sleeves == 3) {  // off the shoulder
    for (int side : {-1, 1}) {
      cairo_move_to(cr, BX + side * 30, 730);
      cairo_curve_to(cr, BX + side * 50, 736, BX + side * 60, 730, BX + side * 66, 720);
      draw::outline(cr, c.lighter(0.15), 12);
    }
  }
}

// Leaves a closed outline as the current path and paints nothing, since drawDress fills it and
// decorate clips to it. Each style goes from the left waist point down, along the hem and up to
// (BX + 32, 640); closing the path draws the waist line.
void skirtPath(cairo_t* cr, int style) {
  cairo_new_path(cr);
  cairo_move_to(cr, BX - 32, 640);
  switch (style) {
    // The long skirts end at the ankles, above the shoes, so that every pair shows with every dress.
    case 0:  // ball gown
      cairo_curve_to(cr, BX - 110, 560, BX - 250, 320, BX - 272, FLOOR_HEM + 10);
      // Eight scallops of 68 points span the 544 from BX - 272 to BX + 272, so the last one ends
      // where the right side starts. Change the count and the width together.
      for (int i = 0; i < 8; ++i) {
        double x1 = BX - 272 + i * 68, x2 = x1 + 68;
        cairo_curve_to(cr, x1 + 20, FLOOR_HEM - 8, x2 - 20, FLOOR_HEM - 8, x2, FLOOR_HEM + 10);
      }
      cairo_curve_to(cr, BX + 250, 320, BX + 110, 560, BX + 32, 640);
      break;
    case 1:  // A-line
      cairo_curve_to(cr, BX - 70, 560, BX - 150, 320, BX - 172, FLOOR_HEM + 12);
      cairo_curve_to(cr, BX - 60, FLOOR_HEM - 4, BX + 60, FLOOR_HEM - 4, BX + 172, FLOOR_HEM + 12);
      cairo_curve_to(cr, BX + 150, 320, BX + 70, 560, BX + 32, 640);
      break;
    case 2:  // mermaid
      cairo_curve_to(cr, BX - 60, 560, BX - 58, 420, BX - 46, 320);
      cairo_curve_to(cr, BX - 60, 240, BX - 140, 190, BX - 160, FLOOR_HEM + 10);
      cairo_curve_to(cr, BX - 60, FLOOR_HEM - 2, BX + 60, FLOOR_HEM - 2, BX + 160, FLOOR_HEM + 10);
      cairo_curve_to(cr, BX + 140, 190, BX + 60, 240, BX + 46, 320);
      cairo_curve_to(cr, BX + 58, 420, BX + 60, 560, BX + 32, 640);
      break;
    default:  // short party dress with ruffles
      cairo_curve_to(cr, BX - 70, 560, BX - 120, 420, BX - 132, 350);
      // Six ruffles of 44 points cover the 264 from BX - 132 to BX + 132, again ending at the
      // right side's start.
      for (int i = 0; i < 6; ++i) {
        double x1 = BX - 132 + i * 44, x2 = x1 + 44;
        cairo_curve_to(cr, x1 + 12, 330, x2 - 12, 330, x2, 350);
      }
      cairo_curve_to(cr, BX + 120, 420, BX + 70, 560, BX + 32, 640);
      break;
  }
  cairo_close_path(cr);
}

// Lays folds, one of five patterns, a belt and sometimes a bow over a skirt that is already
// filled. The pattern goes by n % 5 and the skirt by (n - 1) % 4, so a pairing returns only after
// 20 dresses. Dress 6, for example, is an A-line with a lace hem and accent 0.
void decorate(cairo_t* cr, int n, const Colour& c, int style) {
  const Colour accent = Colour::hex(ACCENTS[n % 6]);
  cairo_save(cr);
  // Clipping to the skirt's own outline lets folds and ornaments run past its edges. The clip must
  // be lifted before the belt and the bow, which rise above the skirt's top at 640.
  skirtPath(cr, style);
  cairo_clip(cr);
  // Folds.
  for (int i = -4; i <= 4; ++i) {
    cairo_move_to(cr, BX + i * 6, 630);
    cairo_curve_to(cr, BX + i * 20, 450, BX + i * 45, 250, BX + i * 62, 90);
  }
  draw::outline(cr, c.darker(0.18).withAlpha(0.5), 3);
  draw::Random r(n);
  switch (n % 5) {
    case 0:
      for (int i = 0; i < 30; ++i)
        draw::sparkle(cr, BX + r.range(-250, 250), r.range(100, 620), r.range(5, 11), accent);
      break;
    case 1:  // lace hem
      for (int i = 0; i < 30; ++i) {
        // The short dress ends near 350, so its lace sits at 352 instead of by the ankles. Circles
        // of radius 10 set 20 apart just touch.
        draw::ellipse(cr, BX - 290 + i * 20, style == 3 ? 352 : FLOOR_HEM + 4, 10, 10);
        set(cr, Colour::hex(0xffffff, 0.85));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
      }
      break;
    case 2:  // polka dots
      for (int y = 120; y < 620; y += 38)
        for (int x = -280; x < 280; x += 38) {
          // Alternate rows move by 19, half the spacing: y = 120 gives 120 / 38 = 3, odd, so that
          // row shifts, while y = 158 gives 4 and stays.
          draw::ellipse(cr, BX + x + (y / 38 % 2) * 19, y, 6, 6);
          draw::fillFlat(cr, accent.withAlpha(0.8));
        }
      break;
    case 3:  // stars
      for (int i = 0; i < 18; ++i) {
        draw::star(cr, BX + r.range(-240, 240), r.range(110, 600), 11, 5, 5, r.range(0, 1));
        draw::fillShaded(cr, accent, 1.5);
      }
      break;
    default:  // tiers
      for (int k = 1; k < 4; ++k) {
        // Long skirts get tiers at 505, 370 and 235. The short one, with its hem at 350, gets them
        // at 565, 490 and 415.
        double y = 640 - k * (style == 3 ? 75 : 135);
        cairo_move_to(cr, BX - 300, y);
        // Twelve waves of 50 points run 600 across, wider than the widest skirt, and the clip
        // trims the rest.
        for (int i = 0; i < 12; ++i) cairo_rel_curve_to(cr, 16, -14, 34, -14, 50, 0);
        draw::outline(cr, c.lighter(0.4), 6);
      }
      break;
  }
  cairo_restore(cr);
  // Belt with a gem.
  draw::roundRect(cr, BX - 33, 630, 66, 14, 6);
  draw::fillShaded(cr, accent, 2);
  draw::gem(cr, BX, 637, 10, Colour::hex(ACCENTS[(n + 2) % 6]).mix(Colour::hex(0xff4f7b), 0.4));
  // The same dresses have style 0, so the bow goes to the ball gowns and to no other skirt.
  if (n % 4 == 1) {  // bow at the waist
    for (int side : {-1, 1}) {
      cairo_move_to(cr, BX, 637);
      cairo_curve_to(cr, BX + side * 40, 670, BX + side * 44, 610, BX, 637);
      cairo_close_path(cr);
      draw::fillShaded(cr, accent, 2);
    }
  }
}

// Adds one glove to the current path without painting it: one or two tapered limbs and an ellipse
// for the hand. drawGloves needs the shape twice, for the outline and for the fill, and clears the
// path before each call.
void gloveShape(cairo_t* cr, int side, bool opera) {
  auto limb = [&](double x1, double y1, double r1, double x2, double y2, double r2) {
    // (nx, ny) is the unit normal of the limb. Moving each end along it by that end's radius gives
    // the slanted sides, and the arcs round off the ends. The two ends must differ, or len is zero
    // and the division fails.
    double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy), nx = -dy / len, ny = dx / len;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x1 + nx * r1, y1 + ny * r1);
    cairo_line_to(cr, x2 + nx * r2, y2 + ny * r2);
    cairo_arc_negative(cr, x2, y2, r2, std::atan2(ny, nx), std::atan2(-ny, -nx));
    cairo_line_to(cr, x1 - nx * r1, y1 - ny * r1);
    cairo_arc_negative(cr, x1, y1, r1, std::atan2(-ny, -nx), std::atan2(ny, nx));
    cairo_close_path(cr);
  };
  // The upper limb ends at 660 and the next one starts at 662, so the two overlap at the elbow. A
  // short glove has only the lower limb, starting at 618.
  if (opera) limb(BX + side * 62, 705, 12, BX + side * 67, 660, 12);
  limb(BX + side * (opera ? 67 : 73), opera ? 662 : 618, 11, BX + side * 75, 602, 9);
  cairo_new_sub_path(cr);
  draw::ellipse(cr, BX + side * 77, 589, 11, 15);
}

}  // namespace

// Works from back to front, the bodice coming after the belt so that it covers the belt from 636
// up. The skirt changes with each number and the sleeves with every fourth, giving 16 cuts: dress
// 7 has style 2 and sleeve kind 1, a mermaid skirt with straps, and dress 17 repeats the cut of
// dress 1 in another colour.
void drawDress(cairo_t* cr, int n) {
  const Colour c = dressColour(n);
  const int style = (n - 1) % 4, sleeves = (n - 1) / 4 % 4;
  skirtPath(cr, style);
  draw::fillShaded(cr, c, 3);
  decorate(cr, n, c, style);
  bodice(cr, c, sleeves);
  draw::gloss(cr, BX - 16, 710, 8, 16, 0.5);
}

// Capes 1, 4, 7 and 10 are ermine, with a broad white trim, a white collar and dark flecks. The
// others get a narrow gold trim, a collar in a lighter shade of the cloth and gold sparkles.
void drawCape(cairo_t* cr, int n) {
  const Colour c = Colour::hex(CAPE_COLOURS[(n - 1) % 12]);
  const bool ermine = n % 3 == 1;
  cairo_new_path(cr);
  cairo_move_to(cr, BX - 50, 772);
  cairo_curve_to(cr, BX - 120, 700, BX - 260, 400, BX - 296, 120);
  cairo_curve_to(cr, BX - 100, 96, BX + 100, 96, BX + 296, 120);
  cairo_curve_to(cr, BX + 260, 400, BX + 120, 700, BX + 50, 772);
  cairo_close_path(cr);
  draw::fillShaded(cr, c, 3);
  // Lining shows at the inner edge.
  cairo_move_to(cr, BX - 70, 720);
  cairo_curve_to(cr, BX - 150, 500, BX - 200, 300, BX - 220, 110);
  cairo_move_to(cr, BX + 70, 720);
  cairo_curve_to(cr, BX + 150, 500, BX + 200, 300, BX + 220, 110);
  draw::outline(cr, c.darker(0.25).withAlpha(0.6), 4);
  // Hem trim.
  cairo_move_to(cr, BX - 296, 122);
  cairo_curve_to(cr, BX - 100, 98, BX + 100, 98, BX + 296, 122);
  draw::outline(cr, ermine ? Colour::hex(0xffffff) : Colour::hex(0xf5c542), ermine ? 20 : 8);
  // Standing collar behind the neck.
  cairo_new_path(cr);
  cairo_move_to(cr, BX - 58, 766);
  cairo_curve_to(cr, BX - 72, 790, BX - 40, 790, BX, 786);
  cairo_curve_to(cr, BX + 40, 790, BX + 72, 790, BX + 58, 766);
  cairo_close_path(cr);
  draw::fillShaded(cr, ermine ? Colour::hex(0xffffff) : c.lighter(0.2), 2.5);
  if (ermine) {
    // The flecks fall between about 105 and 112, on the 20-point trim whose middle line sags to
    // 104 at the centre. They have to come after the trim, or it would cover them.
    draw::Random r(n);
    for (int i = 0; i < 26; ++i) {
      double x = BX + r.range(-230, 230), y = 108 + r.range(-3, 4);
      draw::ellipse(cr, x, y, 2, 4);
      draw::fillFlat(cr, Colour::hex(0x222222));
    }
  } else {
    for (int i = 0; i < 12; ++i)
      draw::sparkle(cr, BX - 250 + i * 45, 150 + (i % 3) * 90, 7, Colour::hex(0xf5c542));
  }
}

// Draws the pair from the front, each shoe 19 points from BX. The colour index moves by 3 per
// number, so shoes 1 to 10 take entries 3 to 30 without a repeat, and odd numbers are tinted pink.
// The trim rotates through gem, bow and strap.
void drawShoes(cairo_t* cr, int n) {
  const Colour c = Colour::hex(DRESS_COLOURS[(n * 3) % 32]).mix(Colour::hex(0xff4f7b), n % 2 ? 0.2 : 0);
  for (int side : {-1, 1}) {
    double x = BX + side * 19;
    cairo_new_path(cr);
    cairo_move_to(cr, x + side * 10, 150);
    cairo_curve_to(cr, x + side * 14, 124, x + side * 8, 104, x + side * 1, 96);
    cairo_curve_to(cr, x - side * 6, 104, x - side * 11, 124, x - side * 9, 150);
    cairo_close_path(cr);
    draw::fillShaded(cr, c, 2);
    // Heel.
    cairo_move_to(cr, x - side * 8, 148);
    cairo_line_to(cr, x - side * 20, 150);
    cairo_line_to(cr, x - side * 18, 122);
    draw::outline(cr, c.darker(0.3), 4);
    if (n % 3 == 0) {
      draw::gem(cr, x, 128, 6, Colour::hex(ACCENTS[n % 6]));
    } else if (n % 3 == 1) {
      for (int k : {-1, 1}) {
        cairo_move_to(cr, x, 134);
        cairo_curve_to(cr, x + k * 12, 146, x + k * 12, 122, x, 134);
        draw::fillShaded(cr, Colour::hex(ACCENTS[(n + 1) % 6]), 1.2);
      }
    } else {
      cairo_move_to(cr, x - 11, 140);
      cairo_line_to(cr, x + 11, 140);
      draw::outline(cr, c.darker(0.2), 3);
    }
  }
}

// The same shoe seen from the side, for its icon: a pump with a slim heel, toe to the right.
void drawShoeProfile(cairo_t* cr, int n) {
  // Colour and trim follow the same rules as in drawShoes and must change together with them, or
  // an icon would show a different shoe from the one it stands for.
  const Colour c = Colour::hex(DRESS_COLOURS[(n * 3) % 32]).mix(Colour::hex(0xff4f7b), n % 2 ? 0.2 : 0);
  cairo_new_path(cr);
  cairo_move_to(cr, 8, 62);
  cairo_line_to(cr, 14, 4);
  cairo_line_to(cr, 22, 4);
  cairo_curve_to(cr, 26, 30, 40, 26, 60, 12);
  cairo_curve_to(cr, 74, 2, 92, 2, 100, 8);
  cairo_curve_to(cr, 104, 16, 100, 24, 90, 28);
  cairo_curve_to(cr, 70, 34, 56, 34, 44, 40);
  cairo_curve_to(cr, 30, 48, 24, 58, 22, 66);
  cairo_close_path(cr);
  draw::fillShaded(cr, c, 2.5);
  cairo_move_to(cr, 22, 60);
  cairo_curve_to(cr, 34, 40, 60, 34, 90, 26);
  draw::outline(cr, c.darker(0.35), 2);
  // A remainder of 2, which means a strap in the front view, adds nothing here.
  if (n % 3 == 0) {
    draw::gem(cr, 82, 20, 7, Colour::hex(ACCENTS[n % 6]));
  } else if (n % 3 == 1) {
    for (int k : {-1, 1}) {
      cairo_move_to(cr, 80, 22);
      cairo_curve_to(cr, 80 + k * 14, 36, 80 + k * 14, 8, 80, 22);
      draw::fillShaded(cr, Colour::hex(ACCENTS[(n + 1) % 6]), 1.2);
    }
  }
  draw::gloss(cr, 70, 16, 12, 3, 0.7);
}

// Odd numbers are long gloves and even ones short. Gloves 5 and 10 are dark; the rest step through
// the dress colours by 5, lightened. Every third pair has a gold cuff, and pairs 2, 6 and 10 carry
// a gem.
void drawGloves(cairo_t* cr, int n) {
  const bool opera = n % 2 == 1;
  const Colour c = n % 5 == 0 ? Colour::hex(0x2e2433) : Colour::hex(DRESS_COLOURS[(n * 5) % 32]).lighter(0.2);
  for (int side : {-1, 1}) {
    // Outline first, then the fill over it, so the glove has no seam at the elbow.
    cairo_new_path(cr);
    gloveShape(cr, side, opera);
    draw::outline(cr, c.darker(0.45), 3.5);
    cairo_new_path(cr);
    gloveShape(cr, side, opera);
    draw::fillShaded(cr, c, 0);
    // The cuff hides the rounded upper end of the glove, which starts at 705 or 618.
    double cuffY = opera ? 706 : 620;
    draw::ellipse(cr, BX + side * (opera ? 62 : 72), cuffY - 4, 13, 5);
    draw::fillShaded(cr, n % 3 ? c.lighter(0.4) : Colour::hex(0xf5c542), 1.5);
    if (n % 4 == 2) draw::gem(cr, BX + side * 75, 602, 5, Colour::hex(ACCENTS[n % 6]));
  }
}

void drawSceptre(cairo_t* cr, int n) {
  // The same offset as the hand in gloveShape, so the shaft, running from 410 to 760, passes
  // through the hand at 589.
  const double x = BX + 77;
  // Six tops in two rounds; the second round changes metal and gem so no two sceptres look alike.
  const int round = (n - 1) / 6, metalIndex = (n + round) % 3;
  // Sceptres 1 and 7 share the orb. The first has metalIndex 1 and gem accent 3; the seventh is in
  // round 1, which gives metalIndex (7 + 1) % 3 = 2 and accent (7 + 2 + 3) % 6 = 0.
  const Colour m = metalIndex == 1   ? Colour::hex(0xdfe6ee)
                   : metalIndex == 2 ? Colour::hex(0xf3b3a6)
                                     : Colour::hex(0xf5c542);
  const Colour g = Colour::hex(ACCENTS[(n + 2 + round * 3) % 6]).mix(Colour::hex(0xff4f7b), 0.3);
  draw::roundRect(cr, x - 6, 410, 12, 350, 6);
  draw::fillShaded(cr, m, 2.5);
  for (int i = 0; i < 5; ++i) {
    draw::roundRect(cr, x - 8, 460 + i * 60, 16, 8, 3);
    draw::fillShaded(cr, m.darker(0.1), 1.5);
  }
  draw::ellipse(cr, x, 412, 10, 8);
  draw::fillShaded(cr, m, 2);
  // Centre of the ornament. The shaft stops at 760 and the orb reaches down to 754, so the joint
  // is covered.
  const double top = 780;
  switch ((n - 1) % 6) {
    case 0:  // orb with a cross
      draw::ellipse(cr, x, top, 26, 26);
      draw::fillShaded(cr, g, 2.5);
      cairo_move_to(cr, x, top + 26);
      cairo_line_to(cr, x, top + 36);
      cairo_move_to(cr, x - 6, top + 31);
      cairo_line_to(cr, x + 6, top + 31);
      draw::outline(cr, m, 4);
      break;
    case 1:
      draw::star(cr, x, top, 34, 14, 5);
      draw::fillShaded(cr, g, 2.5);
      break;
    case 2:
      draw::heart(cr, x, top, 30);
      draw::fillShaded(cr, g, 2.5);
      break;
    case 3:  // crescent moon
      draw::ellipse(cr, x, top, 30, 30);
      draw::fillShaded(cr, m, 2.5);
      draw::ellipse(cr, x + 12, top + 6, 24, 24);
      draw::fillFlat(cr, Colour::hex(0x000000, 0));
      draw::gem(cr, x - 8, top, 10, g);
      break;
    case 4:  // flower
      // Petals stand 60 degrees apart, and the disc painted after them covers their inner ends.
      for (int k = 0; k < 6; ++k) {
        double a = k * M_PI / 3;
        draw::ellipse(cr, x + 16 * std::cos(a), top + 16 * std::sin(a), 13, 13);
        draw::fillShaded(cr, g.lighter(0.3), 2);
      }
      draw::ellipse(cr, x, top, 10, 10);
      draw::fillShaded(cr, Colour::hex(0xffe14f), 2);
      break;
    default:
      draw::gem(cr, x, top, 30, g);
      break;
  }
  draw::sparkle(cr, x + 22, top + 22, 10, Colour::hex(0xffffff, 0.95));
}

// Returns false, with nothing drawn, when the path fits neither prefix of any row.
bool paint(cairo_t* cr, const Entry& e) {
  const std::string& s = e.path;
  // Reads the digits between the prefix and the next dot. The big prefixes already end in a zero,
  // so dress-07.png gives 7 and dress-012.png gives 12. std::stoi throws if no digit follows.
  auto number = [&](const std::string& head) {
    return std::stoi(s.substr(head.size(), s.find('.', head.size()) - head.size()));
  };
  struct Kind {
    const char* big;   // big-image prefix
    const char* icon;  // icon prefix
    p::Spot spot;
    void (*draw)(cairo_t*, int);
    double sx, sy, sw, sh;  // the item's box in the model layer, for its icon
  };
  // The boxes are in model-layer points except the one for shoes, which is in the coordinates of
  // drawShoeProfile, since that function replaces drawShoes in the icon.
  static const Kind kinds[] = {
      {"dress/dress/dress-0", "dress/icons/dress/", p::DRESS, drawDress, BX - 280, 85, 560, 690},
      {"dress/shoes/shoes-0", "dress/icons/shoes/", p::SHOES, drawShoes, 0, -10, 108, 82},
      {"dress/capes/capes-0", "dress/icons/capes/", p::CAPE, drawCape, BX - 300, 95, 600, 700},
      {"dress/gloves/gloves-0", "dress/icons/gloves/", p::GLOVES, drawGloves, BX - 95, 570, 190, 150},
      {"dress/necklace/necklace-0", "dress/icons/necklace/", p::DRESS_NECKLACE, jewels::drawNecklaceOnModel,
       BX - 30, 712, 60, 62},
      {"dress/scepter/hand-0", "dress/icons/scepter/", p::SCEPTRE, drawSceptre, BX + 77 - 60, 640, 120, 190},
  };
  for (const Kind& k : kinds) {
    if (s.rfind(k.big, 0) == 0) {
      draw::fromParent(cr, k.spot.x, k.spot.y);
      k.draw(cr, number(k.big));
      return true;
    }
    if (s.rfind(k.icon, 0) == 0) {
      int n = number(k.icon);
      auto drawIcon = k.draw == drawShoes ? drawShoeProfile : k.draw;
      // A short glove is shown close, one of the pair; the long ones whole.
      const bool shortGlove = k.draw == drawGloves && n % 2 == 0;
      // The close box runs from BX + 44 to BX + 108 and from 568 to 632, around the glove whose
      // hand is centred at (BX + 77, 589).
      icons::itemIcon(cr, e.width, e.height, Colour::hex(0xffb3cd), shortGlove ? BX + 44 : k.sx,
                      shortGlove ? 568 : k.sy, shortGlove ? 64 : k.sw, shortGlove ? 64 : k.sh,
                      [&](cairo_t* c) { drawIcon(c, n); });
      return true;
    }
  }
  return false;
}

}  // namespace content::outfits
