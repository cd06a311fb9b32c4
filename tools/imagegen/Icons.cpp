/*
 * Draws round icons by laying a ringed badge first and a small picture on top of it. The item
 * icons go through itemIcon, which clips to the circle and maps a window of the close-up's points
 * into it, so their callbacks can use the same queen and jewels routines in ordinary close-up
 * coordinates. swatchIcon skips that mapping and draws in icon points round the centre. Later
 * shapes cover earlier ones, so the order of calls matters.
 */
#include "Icons.h"

#include <algorithm>
#include <cmath>

#include "Jewels.h"
#include "Placement.h"
#include "Queen.h"

namespace content::icons {

namespace p = placement;

// Leaves its transform in force, so the caller has to save and restore the context. Cairo applies
// the last transform to a point first: the source corner moves to the origin, is scaled, then
// placed. The smaller ratio wins: 460 by 780 into 68 by 68 gives 68 / 780 = 0.087, so the width
// becomes 40 and 14 stays free on either side.
void fit(cairo_t* cr, double sx, double sy, double sw, double sh, double dx, double dy, double dw,
         double dh) {
  double s = std::min(dw / sw, dh / sh);
  cairo_translate(cr, dx + (dw - sw * s) / 2, dy + (dh - sh * s) / 2);
  cairo_scale(cr, s, s);
  cairo_translate(cr, -sx, -sy);
}

void badge(cairo_t* cr, double w, double h, const Colour& ring) {
  // Shadow and all within 92 of the icon's 96 points, so that the sidebar's enlarged selection (1.2)
  // still fits its strip.
  double r = std::min(w, h) * 46 / 96 - 4;
  draw::softShadow(cr, w / 2, h / 2 - 2, r + 2, r + 2, 0.3);
  draw::ellipse(cr, w / 2, h / 2, r, r);
  draw::fillShaded(cr, ring, 2.5);
  // At 96 points r is 42 and this disc 36, which leaves 6 points of ring showing.
  draw::ellipse(cr, w / 2, h / 2, r - 6, r - 6);
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.62, 2, w / 2, h / 2, r);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.93, 0.96);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// At 96 points the clip radius is 39, which is 3 beyond the badge's inner disc, so an item may
// overlap the ring a little. The clip lasts until the caller restores the context.
static void clipInner(cairo_t* cr, double w, double h) {
  draw::ellipse(cr, w / 2, h / 2, std::min(w, h) / 2 - 9, std::min(w, h) / 2 - 9);
  cairo_clip(cr);
}

void itemIcon(cairo_t* cr, double w, double h, const Colour& ring, double sx, double sy, double sw, double sh,
              const std::function<void(cairo_t*)>& draws) {
  badge(cr, w, h, ring);
  cairo_save(cr);
  clipInner(cr, w, h);
  fit(cr, sx, sy, sw, sh, 14, 14, w - 28, h - 28);
  draws(cr);
  cairo_restore(cr);
  // Comes after the restore because its position is in icon points, not in the source's, and it
  // has to lie over the item.
  draw::gloss(cr, w * 0.38, h * 0.76, w * 0.2, h * 0.07, 0.5);
}

void swatchIcon(cairo_t* cr, double w, double h, const Colour& c, Swatch kind) {
  badge(cr, w, h, c.lighter(0.25));
  double cx = w / 2, cy = h / 2;
  switch (kind) {
    case Swatch::Line:
      cairo_move_to(cr, cx - 26, cy - 6);
      cairo_curve_to(cr, cx - 10, cy + 14, cx + 12, cy + 14, cx + 28, cy + 4);
      draw::outline(cr, c, 9);
      break;
    case Swatch::Drop:
      cairo_move_to(cr, cx, cy + 26);
      cairo_curve_to(cr, cx + 24, cy - 4, cx + 20, cy - 24, cx, cy - 24);
      cairo_curve_to(cr, cx - 20, cy - 24, cx - 24, cy - 4, cx, cy + 26);
      draw::fillShaded(cr, c, 2);
      draw::gloss(cr, cx - 6, cy - 6, 5, 8, 0.7);
      break;
    default:
      draw::ellipse(cr, cx, cy, 28, 28);
      draw::fillShaded(cr, c, 2);
      draw::ellipse(cr, cx, cy, 22, 22);
      draw::fillFlat(cr, c.lighter(0.15));
      draw::gloss(cr, cx - 8, cy + 10, 12, 6, 0.6);
      if (kind == Swatch::Starry)
        for (int i = 0; i < 5; ++i)
          draw::sparkle(cr, cx - 14 + i * 7, cy - 8 + (i % 2) * 14, 6, Colour::hex(0xffffff, 0.95));
      break;
  }
}

void hairIcon(cairo_t* cr, double w, double h, int style, const Colour& c) {
  itemIcon(cr, w, h, c.lighter(0.3), 90, 60, 460, 780, [&](cairo_t* g) {
    const queen::Look& l = queen::look(1);
    queen::facePath(g);
    draw::fillShaded(g, l.skin, 6);
    for (int side : {-1, 1}) {
      const auto& e = side < 0 ? p::EYE_LEFT : p::EYE_RIGHT;
      // At about 0.087 of full size these are barely 3 points high, so plain dark ovals stand in
      // for the detailed eyes.
      draw::ellipse(g, e.x, e.y, 14, 18);
      draw::fillFlat(g, Colour::hex(0x3a2430));
    }
    queen::lipsPath(g);
    draw::fillFlat(g, l.lips);
    queen::drawHair(g, style, c);
  });
}

void eyeIcon(cairo_t* cr, double w, double h, const Colour& iris) {
  itemIcon(cr, w, h, iris.lighter(0.3), 186, 540, 110, 84, [&](cairo_t* g) {
    queen::eyePath(g, -1, 0);
    draw::fillShaded(g, Colour::hex(0xffffff), 3);
    queen::drawIrises(g, iris);
  });
}

void browIcon(cairo_t* cr, double w, double h, const Colour& c) {
  itemIcon(cr, w, h, c.lighter(0.4), 186, 620, 110, 70, [&](cairo_t* g) {
    queen::browPath(g, -1, 1);
    draw::fillShaded(g, c, 2);
  });
}

void lashIcon(cairo_t* cr, double w, double h, int shape) {
  itemIcon(cr, w, h, Colour::hex(0xc8a2ff), 186, 540, 120, 90, [&](cairo_t* g) {
    queen::eyePath(g, -1, 0);
    draw::fillShaded(g, Colour::hex(0xffffff), 3);
    queen::drawIrises(g, Colour::hex(0x6a9ae0));
    queen::drawLashes(g, Colour::hex(0x141014), shape);
  });
}

void lipIcon(cairo_t* cr, double w, double h, const Colour& c, bool starry) {
  itemIcon(cr, w, h, c.lighter(0.35), p::MOUTH.x - 56, p::MOUTH.y - 30, 112, 60,
           [&](cairo_t* g) { queen::drawLipColour(g, c, starry); });
}

void earringIcon(cairo_t* cr, double w, double h, int n) {
  // The window is centred on the lobe at the lower x and reaches 98 below it, enough for the long
  // drop: drawEarrings scales by 1.25, so its gem sits 72.5 down with a size of 20.
  itemIcon(cr, w, h, Colour::hex(0xf5c542), p::FACE_CX - p::EAR_LOBE_X - 50, p::EAR_LOBE_Y - 98, 100, 112,
           [&](cairo_t* g) { jewels::drawEarrings(g, n); });
}

void headwearIcon(cairo_t* cr, double w, double h, int n) {
  itemIcon(cr, w, h, Colour::hex(0xf5c542), 180, 680, 280, 200,
           [&](cairo_t* g) { jewels::drawHeadwear(g, n); });
}

}  // namespace content::icons
