#include <cmath>
#include <string>

#include "Draw.h"
#include "Jewels.h"
#include "Outfits.h"
#include "Painters.h"
#include "Placement.h"
#include "Queen.h"
#include "Scenery.h"

namespace content {

namespace p = placement;
using draw::set;

namespace {

constexpr double BX = p::MAKEUP_ON_MODEL.x + p::FACE_CX * p::MAKEUP_SCALE;

struct Outfit {
  int dress, cape, necklace, earrings, headwear, sceptre;
  unsigned lipstick;
};

// A whole queen, dressed and made up, in the dress scene's model-layer points.
// capeSpread narrows the cape about her middle, for a picture narrower than the cape.
void queenInFull(cairo_t* cr, int character, const Outfit& o, double capeSpread = 1) {
  const queen::Look& l = queen::look(character);
  cairo_save(cr);
  cairo_translate(cr, BX, 0);
  cairo_scale(cr, capeSpread, 1);
  cairo_translate(cr, -BX, 0);
  outfits::drawCape(cr, o.cape);
  cairo_restore(cr);
  queen::drawBody(cr, l);
  outfits::drawDress(cr, o.dress);
  jewels::drawNecklaceOnModel(cr, o.necklace);
  if (o.sceptre) outfits::drawSceptre(cr, o.sceptre);
  cairo_save(cr);
  queen::closeUpToModel(cr);
  queen::drawLipColour(cr, Colour::hex(o.lipstick), false);
  queen::drawLashes(cr, Colour::hex(0x2a1a24), 1);
  queen::drawHair(cr, l.hairStyle, queen::hairColour(l.hairColour));
  jewels::drawEarrings(cr, o.earrings);
  jewels::drawHeadwear(cr, o.headwear);
  cairo_restore(cr);
}

// The carousel's outfits: gowns no wider than the 520-point pictures (a ball gown's skirt is 580).
const Outfit OUTFITS[] = {
    {}, {11, 4, 1, 4, 1, 2, 0xe0405a}, {18, 8, 3, 1, 5, 0, 0xc0305a}, {26, 6, 5, 3, 2, 0, 0xe0505a}};

void namePlaque(cairo_t* cr, double w, double h, const std::string& name, const Colour& c) {
  // A ribbon banner with folded ends.
  for (int side : {-1, 1}) {
    double x = side < 0 ? 4 : w - 4;
    cairo_move_to(cr, x, h * 0.2);
    cairo_line_to(cr, x + side * -40, h * 0.2);
    cairo_line_to(cr, x + side * -40, h * 0.68);
    cairo_line_to(cr, x, h * 0.68);
    cairo_line_to(cr, x + side * -14, h * 0.44);
    cairo_close_path(cr);
    draw::fillShaded(cr, c.darker(0.2), 2.5);
  }
  draw::roundRect(cr, 30, h * 0.28, w - 60, h * 0.6, 14);
  draw::fillShaded(cr, c, 3);
  double size = draw::fitText(cr, name, w - 90, h * 0.4);
  draw::text(cr, name, w / 2, h * 0.58, size, Colour::hex(0xffffff), c.darker(0.45), size * 0.12);
  draw::star(cr, w / 2, h * 0.92, 10, 4, 5);
  draw::fillShaded(cr, Colour::hex(0xf5c542), 1.5);
}

void playButton(cairo_t* cr, double w, double h) {
  draw::roundButton(cr, w / 2, h / 2, w / 2 - 4, Colour::hex(0x4ccf6a));
  cairo_move_to(cr, w * 0.4, h * 0.66);
  cairo_line_to(cr, w * 0.7, h * 0.5);
  cairo_line_to(cr, w * 0.4, h * 0.34);
  cairo_close_path(cr);
  set(cr, Colour::hex(0x1f7a36));
  cairo_set_line_width(cr, 8);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  draw::fillFlat(cr, Colour::hex(0xffffff));
  draw::text(cr, "PLAY", w / 2, h * 0.2, h * 0.12, Colour::hex(0xffffff), Colour::hex(0x1f7a36), 4);
}

void balustrade(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, 70);
  draw::fillShaded(cr, Colour::hex(0xfff4fa), 3);
  for (double x = 20; x < w; x += 56) {
    cairo_move_to(cr, x - 12, 70);
    cairo_curve_to(cr, x - 24, 110, x - 6, 130, x - 12, 170);
    cairo_line_to(cr, x + 12, 170);
    cairo_curve_to(cr, x + 6, 130, x + 24, 110, x + 12, 70);
    cairo_close_path(cr);
    draw::fillShaded(cr, Colour::hex(0xf4e6f0), 2.5);
  }
  draw::roundRect(cr, -10, 166, w + 20, 30, 10);
  draw::fillShaded(cr, Colour::hex(0xfff4fa), 3);
  // Snow on the rail.
  cairo_move_to(cr, -10, 192);
  for (int i = 0; i * 48 - 10 < w + 10; ++i) cairo_rel_curve_to(cr, 16, 18, 32, 18, 48, 0);
  cairo_line_to(cr, w + 10, 186);
  cairo_line_to(cr, -10, 186);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xffffff), 2);
  // The picture spans the iPad's 768 points; the iPhones show its first 640, which hold the roses they
  // always had, and the rest of the rail has roses of its own.
  draw::Random r(8), beyond(9);
  for (int i = 0; i < 11; ++i) {
    const bool phone = i < 9;
    draw::Random& pick = phone ? r : beyond;
    double x = phone ? pick.range(20, 620) : pick.range(660, w - 20), y = pick.range(196, 230);
    for (int k = 0; k < 6; ++k) {
      double a = k * M_PI / 3;
      draw::ellipse(cr, x + 9 * std::cos(a), y + 9 * std::sin(a), 9, 9);
      draw::fillShaded(cr, i % 2 ? Colour::hex(0xff5a8a) : Colour::hex(0xff9fc0), 1.2);
    }
    draw::ellipse(cr, x, y, 5, 5);
    draw::fillFlat(cr, Colour::hex(0xffe14f));
    draw::ellipse(cr, x + 16, y - 12, 10, 5);
    draw::fillShaded(cr, Colour::hex(0x5cc07a), 1.2);
  }
}

}  // namespace

bool paintScreens(cairo_t* cr, const Entry& e) {
  const std::string& s = e.path;
  const double w = e.width, h = e.height;
  if (s.rfind("characters/", 0) == 0) {
    int n = s[11] - '0';
    if (s[12] == 'a') {
      // The cape spans the dress scene's 640 points about her; here it is drawn within the picture's
      // width, or its sides were cut off straight. She is drawn a little smaller than in the dress scene
      // and stands 56 points above the picture's bottom: the carousel puts the front queen's centre 396
      // points up on the iPhone 4 and 400 on the iPad, where feet 24 points above the edge of a
      // 440-point lower half ended below the frame. (The drawing's y grows upwards.)
      constexpr double SMALLER = 0.96;
      cairo_translate(cr, w / 2, 50);
      cairo_scale(cr, SMALLER, SMALLER);
      cairo_translate(cr, -BX, -87);
      queenInFull(cr, n, OUTFITS[n], (w / 2 - 6) / BX / SMALLER);
    } else {
      const Colour c[] = {Colour::hex(0xff6fa8), Colour::hex(0xff6fa8), Colour::hex(0xa070e8),
                          Colour::hex(0x38b070)};
      namePlaque(cr, w, h, std::string("Queen ") + queen::look(n).name, c[n]);
    }
    return true;
  }
  if (s.rfind("home/", 0) != 0) return false;
  const std::string name = s.substr(5);
  if (name == "1.png") {
    scenery::title(cr, w / 2, h / 2 - 10, w - 20);
  } else if (name == "2.png") {
    playButton(cr, w, h);
  } else if (name == "7.png") {
    balustrade(cr, w, h);
  } else {
    // The model: queen Aurelia in full, standing left of the play button, her tiara below the title
    // (which starts 172 pixels from the top on the iPhone 4 frame, and 1728 pixels above the picture's
    // bottom edge on the iPad's); her feet may hide behind the balustrade.
    double scale = name == "8i4.png" ? 0.98 : name == "8i5.png" ? 1.15 : 2.0;
    double cx = name == "8i4.png" ? 235 : name == "8i5.png" ? 240 : 480;
    double lift = name == "8i4.png" ? -50 : 10 * scale;
    cairo_translate(cr, cx, lift);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -BX, -87);
    queenInFull(cr, 1, {3, 1, 2, 5, 4, 2, 0xe0405a});
  }
  return true;
}

}  // namespace content
