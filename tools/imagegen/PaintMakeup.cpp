/*
 * Paints the make-up scene's pictures: heads, the layers laid over them, the tools and the icons.
 * paintMakeup is one chain of path tests whose order matters, because exact names and longer
 * prefixes have to be caught before the folder prefix that also matches them. Layers first move
 * the context, with at() or hairSpace, so that the queen and jewels functions can draw in scene
 * coordinates, while tools are drawn in the image's own. File numbers start at 1 and pick colour
 * and form.
 */
#include <cmath>
#include <string>

#include "Icons.h"
#include "Jewels.h"
#include "Painters.h"
#include "Placement.h"
#include "Queen.h"
#include "SpaTools.h"

namespace content {

namespace p = placement;
using draw::set;

namespace {

// Indexed by file number minus 1 without a remainder, as are the brow, liner, shadow, blush and
// lip tables, so a new numbered file needs a new entry.
const unsigned PUPILS[] = {0x3b86e0, 0x38a35a, 0x7a4520, 0x9a7a3a, 0x8a9aaa,
                           0x8a5cd6, 0x2fc4c8, 0xd08a20, 0xf06aa8};
const unsigned BROWS[] = {0x5a3a26, 0x2a2026, 0x9a6a44, 0x8e3a22, 0xc9a05a, 0x8a8a90};
const unsigned LINERS[] = {0x1c141c, 0x42200e, 0x1f2d6e, 0x6a2a8a, 0x1f8a5a, 0xc8962a};
const unsigned SHADOWS[] = {0xb48ae6, 0xf07aa0, 0xff8848, 0xe8c050, 0x7ab8f0,
                            0x7ee0b0, 0x603018, 0x8a3a7a, 0x9aa8d0, 0xff7060};
// Five entries, a count that paintMakeup relies on when it splits a lash number into colour and
// shape.
const unsigned LASHES[] = {0x141014, 0x5a3420, 0x2050c0, 0x7a2aa0, 0x208a50};
// Entries from the sixth on are the starry ones; paintMakeup tests n > 5.
const unsigned BLUSH[] = {0xff8fb0, 0xffa888, 0xe87890, 0xff8070, 0xc0406a,
                          0xff90c0, 0xf0b060, 0xc8a0f0, 0xffb090, 0xf05060};
// Entries from the ninth on are painted with the last flag of drawLipColour and lipIcon set.
const unsigned LIPS[] = {0xd8283c, 0xf06a9a, 0xd89a8a, 0xff6a5a, 0xa02050, 0x7a2050, 0xff7a2a, 0xe82a8a,
                         0xe0203a, 0xff70b0, 0xe0b040, 0x9a40c0, 0xff7060, 0xe86890, 0x4a70e0, 0xc0c8d8};

void at(cairo_t* cr, p::Spot spot) { draw::fromParent(cr, spot.x, spot.y); }

bool starts(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }

// Reads the digits between head and the next dot, so makeup-pupil-3.png gives 3. The path must
// already be known to start with head, and std::stoi throws if no digit follows.
int numberAfter(const std::string& s, const std::string& head) {
  return std::stoi(s.substr(head.size(), s.find('.', head.size()) - head.size()));
}

// Hair images are drawn at half size; the game shows them at scale 2 about their centre.
void hairSpace(cairo_t* cr, double w, double h) {
  // The scene point that the picture's centre covers in the game. It is the fixed point of the
  // scaling.
  double cx = p::HAIR.x + w / 2, cy = p::HAIR.y + h / 2;
  // Cairo applies the last call to a point first: the centre moves to the origin, distances shrink
  // by HAIR_SCALE, and the origin goes to the middle of the image. At scale 2, a point 100 to the
  // right of the centre lands 50 to the right of the middle.
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, 1 / p::HAIR_SCALE, 1 / p::HAIR_SCALE);
  cairo_translate(cr, -cx, -cy);
}

void cottonPad(cairo_t* cr, double w, double h) {
  draw::ellipse(cr, w / 2, h / 2, w / 2 - 4, h / 2 - 4);
  draw::fillShaded(cr, Colour::hex(0xffffff), 3);
  // Rings at 0.3, 0.47, 0.64 and 0.81 of the pad's radius, so the outermost stays inside the edge.
  for (int i = 0; i < 4; ++i) {
    draw::ellipse(cr, w / 2, h / 2, (w / 2 - 4) * (0.3 + i * 0.17), (h / 2 - 4) * (0.3 + i * 0.17));
    draw::outline(cr, Colour::hex(0xe8eef6), 2);
  }
  draw::text(cr, "~", w / 2, h / 2, 30, Colour::hex(0x8fd3e8));
}

void pencil(cairo_t* cr, double w, double h, const Colour& body, double tipX, double tipY, double angle) {
  // A pencil whose tip lies at the tool point, the body running up the image at the given slant.
  cairo_save(cr);
  // Moving the origin to the tip before rotating keeps the tip on the tool point at any angle.
  cairo_translate(cr, tipX, tipY);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, -13, 24);
  cairo_line_to(cr, 13, 24);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xf3d6a8), 1.5);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, -3.5, 8);
  cairo_line_to(cr, 3.5, 8);
  cairo_close_path(cr);
  draw::fillFlat(cr, body.darker(0.3));
  // Starts at 22 while the wooden cone ends at 24, so the body covers the joint.
  draw::roundRect(cr, -13, 22, 26, 140, 5);
  draw::fillShaded(cr, body, 2.5);
  draw::heart(cr, 0, 100, 7);
  draw::fillFlat(cr, Colour::hex(0xffffff, 0.8));
  draw::roundRect(cr, -13, 150, 26, 14, 3);
  draw::fillShaded(cr, Colour::hex(0xe2e8ee), 2);
  draw::gloss(cr, -4, 90, 3, 50, 0.5);
  cairo_restore(cr);
}

void applicator(cairo_t* cr, double w, double h, const Colour& c) {
  // Sponge-tipped wand, the sponge at the tool point (40, 18).
  draw::roundRect(cr, 34, 40, 12, 140, 6);
  draw::fillShaded(cr, Colour::hex(0xc8a2ff), 2);
  // The sponge reaches up to 48 and the stick begins at 40, so painting the sponge second hides
  // the stick's end.
  draw::ellipse(cr, 40, 28, 14, 20);
  draw::fillShaded(cr, c, 2.5);
  draw::roundRect(cr, 26, 96, 28, 20, 8);
  draw::fillShaded(cr, Colour::hex(0xffffff), 2);
}

// Lays the colours out in at most three columns, filling rows from the top left. It needs at least
// one colour, because the column count is a divisor.
void palette(cairo_t* cr, double w, double h, const unsigned* colours, int count) {
  draw::roundRect(cr, 6, 6, w - 12, h - 12, 18);
  draw::fillShaded(cr, Colour::hex(0xff9fc0), 3);
  draw::roundRect(cr, 14, 14, w - 28, h - 28, 12);
  draw::fillFlat(cr, Colour::hex(0xfff2f7));
  // The row count rounds up: six colours give two full rows, and five give (5 + 2) / 3 = 2 rows
  // with the last place empty.
  int cols = count > 3 ? 3 : count, rows = (count + cols - 1) / cols;
  double cw = (w - 40) / cols, ch = (h - 40) / rows;
  for (int i = 0; i < count; ++i) {
    // y grows upwards, so rows are subtracted from the top edge to put the first colour there.
    double cx = 20 + cw * (i % cols + 0.5), cy = h - 20 - ch * (i / cols + 0.5);
    // Staying below half the shorter cell side keeps neighbouring pans apart.
    double r = std::min(cw, ch) * 0.42;
    draw::ellipse(cr, cx, cy, r, r);
    draw::fillShaded(cr, Colour::hex(colours[i]), 2);
    draw::gloss(cr, cx - r * 0.3, cy + r * 0.35, r * 0.4, r * 0.2, 0.7);
  }
}

// The lower part holds the colour and the upper part is the open lid with its mirror. The lid
// starts at 0.55 h, 6 points below the top of the lower part, and is painted later, so the two
// meet without a gap.
void blusherBox(cairo_t* cr, double w, double h, const Colour& c, bool starry) {
  draw::roundRect(cr, 8, 6, w - 16, h * 0.55, 14);
  draw::fillShaded(cr, starry ? Colour::hex(0x8a5cd6) : Colour::hex(0xffffff), 3);
  draw::ellipse(cr, w / 2, h * 0.33, w * 0.36, h * 0.19);
  draw::fillShaded(cr, c, 2);
  if (starry)
    for (int i = 0; i < 5; ++i)
      draw::sparkle(cr, w * 0.25 + i * w * 0.12, h * 0.3 + (i % 2) * 8, 6, Colour::hex(0xffffff));
  draw::roundRect(cr, 8, h * 0.55, w - 16, h * 0.4, 14);
  draw::fillShaded(cr, starry ? Colour::hex(0x8a5cd6) : Colour::hex(0xffffff), 3);
  draw::roundRect(cr, 18, h * 0.6, w - 36, h * 0.28, 8);
  draw::fillShaded(cr, Colour::hex(0xdff1ff), 1.5);
  draw::gloss(cr, w * 0.4, h * 0.8, w * 0.2, 5, 0.8);
}

// Stacks handle, collar and hair upwards along the image's middle, each part overlapping the end
// of the one before. The handle ends at h / 2 + 8, for instance, and the collar starts at h / 2.
void blusherBrush(cairo_t* cr, double w, double h, const Colour& c, double tipX, double tipY) {
  double cx = w / 2;
  draw::roundRect(cr, cx - 7, 8, 14, h * 0.5, 7);
  draw::fillShaded(cr, Colour::hex(0x2e2433), 2);
  draw::roundRect(cr, cx - 10, h * 0.5, 20, 20, 3);
  draw::fillShaded(cr, Colour::hex(0xe2c070), 2);
  draw::ellipse(cr, cx, h * 0.5 + 50, 24, 36);
  draw::fillShaded(cr, Colour::hex(0xf3e2cc), 2.5);
  // The colour reaches h / 2 + 84, just within the hair, which ends at h / 2 + 86.
  draw::ellipse(cr, cx, h * 0.5 + 70, 16, 14);
  draw::fillFlat(cr, c.withAlpha(0.8));
  (void)tipX;
  (void)tipY;
}

void lipstick(cairo_t* cr, double w, double h, const Colour& c, bool starry, double tipX, double tipY) {
  // Case at the bottom, the bullet's slanted tip at the tool point.
  Colour caseColour = starry ? Colour::hex(0x8a5cd6) : Colour::hex(0xf5c542);
  draw::roundRect(cr, tipX - 24, 8, 48, 80, 8);
  draw::fillShaded(cr, caseColour, 3);
  draw::roundRect(cr, tipX - 20, 86, 40, 26, 4);
  draw::fillShaded(cr, caseColour.lighter(0.3), 2);
  // The bullet starts at 110, inside the collar that ends at 112, so no gap shows. Its left side
  // stops 26 below the tip, so tipY must be above 136; the callers pass 162 and 166.
  cairo_move_to(cr, tipX - 15, 110);
  cairo_line_to(cr, tipX - 15, tipY - 26);
  cairo_line_to(cr, tipX + 2, tipY);
  cairo_line_to(cr, tipX + 15, tipY - 14);
  cairo_line_to(cr, tipX + 15, 110);
  cairo_close_path(cr);
  draw::fillShaded(cr, c, 2.5);
  draw::gloss(cr, tipX - 7, (110 + tipY) / 2, 3, 20, 0.6);
  if (starry)
    for (int i = 0; i < 4; ++i)
      draw::sparkle(cr, tipX - 8 + i * 5, 30 + i * 12, 7, Colour::hex(0xffffff, 0.9));
  draw::heart(cr, tipX, 46, 12);
  draw::fillFlat(cr, Colour::hex(0xffffff, 0.85));
}

void mascara(cairo_t* cr, double w, double h, const Colour& c) {
  // Wand with the brush at the tool point (45, 170).
  draw::roundRect(cr, 30, 8, 30, 90, 10);
  draw::fillShaded(cr, Colour::hex(0xff6fa8), 3);
  draw::sparkle(cr, 45, 50, 11, Colour::hex(0xffffff));
  cairo_move_to(cr, 45, 96);
  cairo_line_to(cr, 45, 150);
  draw::outline(cr, Colour::hex(0x5d6877), 4);
  draw::roundRect(cr, 38, 148, 14, 36, 6);
  draw::fillFlat(cr, c);
  // Eight bristles from 150 to 181.5 stay within the brush core, which runs from 148 to 184.
  for (int i = 0; i < 8; ++i) {
    cairo_move_to(cr, 32, 150 + i * 4.5);
    cairo_line_to(cr, 58, 150 + i * 4.5);
  }
  draw::outline(cr, c, 1.6);
}

void jewelleryBox(cairo_t* cr, double w, double h) {
  draw::roundRect(cr, 10, 6, w - 20, h * 0.5, 10);
  draw::fillShaded(cr, Colour::hex(0xb46cff), 3);
  // Both ends of the curve lie at 0.56 h, so closing the path gives the lid a flat lower edge.
  cairo_move_to(cr, 10, h * 0.56);
  cairo_curve_to(cr, 10, h * 0.95, w - 10, h * 0.95, w - 10, h * 0.56);
  cairo_close_path(cr);
  draw::fillShaded(cr, Colour::hex(0xc99aff), 3);
  draw::roundRect(cr, w / 2 - 12, h * 0.42, 24, 22, 5);
  draw::fillShaded(cr, Colour::hex(0xf5c542), 2);
  draw::gem(cr, w * 0.3, h * 0.25, 10, Colour::hex(0xff4f7b));
  draw::pearl(cr, w * 0.7, h * 0.25, 9, Colour::hex(0xfff6ee));
}

void crownCushion(cairo_t* cr, double w, double h) {
  draw::roundRect(cr, 8, 8, w - 16, h * 0.56, 20);
  draw::fillShaded(cr, Colour::hex(0xe8354a), 3);
  // Spreads four ornaments evenly from 12 to w - 12, which takes three gaps.
  for (int i = 0; i < 4; ++i) {
    draw::ellipse(cr, 12 + i * (w - 24) / 3, 10, 7, 9);
    draw::fillShaded(cr, Colour::hex(0xf5c542), 1.5);
  }
  cairo_save(cr);
  // Maps the region of the scene where the headwear sits onto the upper part of the cushion, so
  // that drawHeadwear can be used as it is. The save and restore around it end the mapping.
  icons::fit(cr, 180, 690, 280, 200, 20, h * 0.36, w - 40, h * 0.6);
  jewels::drawHeadwear(cr, 1);
  cairo_restore(cr);
}

void wigStand(cairo_t* cr, double w, double h) {
  draw::roundRect(cr, w / 2 - 30, 6, 60, 14, 6);
  draw::fillShaded(cr, Colour::hex(0xd59a5c), 2);
  draw::roundRect(cr, w / 2 - 8, 18, 16, h / 2, 4);
  draw::fillShaded(cr, Colour::hex(0xd59a5c), 2);
  cairo_save(cr);
  icons::fit(cr, 100, 120, 440, 720, 10, 40, w - 20, h - 44);
  queen::Look l = queen::look(3);
  // A plain face shape in one colour serves as the dummy's head. The hair has to follow it so as
  // to lie on top.
  cairo_save(cr);
  queen::facePath(cr);
  draw::fillShaded(cr, Colour::hex(0xf3e2cc), 6);
  cairo_restore(cr);
  queen::drawHair(cr, 0, queen::hairColour(1));
  (void)l;
  cairo_restore(cr);
}

}  // namespace

// Returns true once a picture is drawn. A path that reaches the last branch gives false, with
// nothing painted.
bool paintMakeup(cairo_t* cr, const Entry& e) {
  const std::string& s = e.path;
  if (!starts(s, "makeup/")) return false;
  const double w = e.width, h = e.height;
  if (starts(s, "makeup/model-")) {
    at(cr, p::MODEL);
    // The skin is drawn clean because each piece of make-up is a separate picture laid over it.
    queen::drawHead(cr, queen::look(numberAfter(s, "makeup/model-")), queen::Skin::Clean);
  } else if (s == "makeup/16.png") {
    cottonPad(cr, w, h);
  } else if (s == "makeup/hair/0.png") {
    // Caught before the numbered hair files, where 0 would turn into the colour index -1.
    wigStand(cr, w, h);
  } else if (starts(s, "makeup/hair/makeup-hair-")) {
    int n = numberAfter(s, "makeup/hair/makeup-hair-");
    hairSpace(cr, w, h);
    // Each style comes in five colours: number 8 is style 1 in colour 2. The icons below split the
    // number the same way, so the two stay in step.
    queen::drawHair(cr, (n - 1) / 5, queen::hairColour((n - 1) % 5));
  } else if (starts(s, "makeup/hair/")) {
    int n = numberAfter(s, "makeup/hair/");
    icons::hairIcon(cr, w, h, (n - 1) / 5, queen::hairColour((n - 1) % 5));
  } else if (s == "makeup/pupil/0.png") {
    // Shows only the first six of the nine pupil colours.
    palette(cr, w, h, PUPILS, 6);
  } else if (starts(s, "makeup/pupil/makeup-pupil-")) {
    at(cr, p::PUPILS);
    queen::drawIrises(cr, Colour::hex(PUPILS[numberAfter(s, "makeup/pupil/makeup-pupil-") - 1]));
  } else if (starts(s, "makeup/pupil/")) {
    icons::eyeIcon(cr, w, h, Colour::hex(PUPILS[numberAfter(s, "makeup/pupil/") - 1]));
  } else if (s == "makeup/eyebrow/3a.png" || s == "makeup/eyebrow/3b.png") {
    // The a and b files share one drawing, a being the tool itself and b what shadowOf makes of
    // it, so their shapes agree. The letter stands five characters from the end, just before .png.
    // The other tools below use the same scheme.
    auto tool = [&](cairo_t* c) { pencil(c, w, h, Colour::hex(0x7a4b2a), 38, 32, 0.0); };
    s.back() == 'g' && s[s.size() - 5] == 'b' ? shadowOf(cr, tool) : tool(cr);
  } else if (starts(s, "makeup/eyebrow/makeup-brow-")) {
    int n = numberAfter(s, "makeup/eyebrow/makeup-brow-");
    at(cr, p::BROWS);
    // The colour has one entry per number while the shape repeats after four, so brow 5 has the
    // fifth colour and the first shape.
    queen::drawBrows(cr, Colour::hex(BROWS[n - 1]), (n - 1) % 4);
  } else if (starts(s, "makeup/eyebrow/")) {
    icons::browIcon(cr, w, h, Colour::hex(BROWS[numberAfter(s, "makeup/eyebrow/") - 1]));
  } else if (s == "makeup/eyeline/4a.png" || s == "makeup/eyeline/4b.png") {
    // The tip is only 8 from the left edge, so the pencil leans right. Upright, the cone's corner
    // would fall at 8 - 13 = -5, outside the image; the slant of -0.2 brings it to about 0.03.
    auto tool = [&](cairo_t* c) { pencil(c, w, h, Colour::hex(0x2e2433), 8, 33, -0.2); };
    s[s.size() - 5] == 'b' ? shadowOf(cr, tool) : tool(cr);
  } else if (starts(s, "makeup/eyeline/makeup-eyeline-")) {
    int n = numberAfter(s, "makeup/eyeline/makeup-eyeline-");
    at(cr, p::EYELINE);
    queen::drawEyeliner(cr, Colour::hex(LINERS[n - 1]), n);
  } else if (starts(s, "makeup/eyeline/")) {
    icons::swatchIcon(cr, w, h, Colour::hex(LINERS[numberAfter(s, "makeup/eyeline/") - 1]),
                      icons::Swatch::Line);
  } else if (s == "makeup/eyeshadow/5a.png" || s == "makeup/eyeshadow/5b.png") {
    auto tool = [&](cairo_t* c) { applicator(c, w, h, Colour::hex(0xb48ae6)); };
    s[s.size() - 5] == 'b' ? shadowOf(cr, tool) : tool(cr);
  } else if (starts(s, "makeup/eyeshadow/makeup-eyeshadow-")) {
    int n = numberAfter(s, "makeup/eyeshadow/makeup-eyeshadow-");
    at(cr, p::EYESHADOW);
    queen::drawEyeshadow(cr, Colour::hex(SHADOWS[n - 1]), n % 3 == 0);
  } else if (starts(s, "makeup/eyeshadow/")) {
    icons::swatchIcon(cr, w, h, Colour::hex(SHADOWS[numberAfter(s, "makeup/eyeshadow/") - 1]),
                      icons::Swatch::Powder);
  } else if (starts(s, "makeup/eyelash/color/6")) {
    // There are five lash colours, so 6 is free to name the tool. This test must come before the
    // swatches, which would read 6 as index 5, past the end of the table.
    auto tool = [&](cairo_t* c) { palette(c, w, h, LASHES, 5); };
    s[s.size() - 5] == 'b' ? shadowOf(cr, tool) : tool(cr);
  } else if (starts(s, "makeup/eyelash/color/")) {
    icons::swatchIcon(cr, w, h, Colour::hex(LASHES[numberAfter(s, "makeup/eyelash/color/") - 1]),
                      icons::Swatch::Drop);
  } else if (starts(s, "makeup/eyelash/shape/7")) {
    // Here 7 names the tool, and it too has to be caught before the numbered icons.
    auto tool = [&](cairo_t* c) { mascara(c, w, h, Colour::hex(0x141014)); };
    s[s.size() - 5] == 'b' ? shadowOf(cr, tool) : tool(cr);
  } else if (starts(s, "makeup/eyelash/shape/")) {
    icons::lashIcon(cr, w, h, numberAfter(s, "makeup/eyelash/shape/") - 1);
  } else if (starts(s, "makeup/eyelash/makeup-eyelash-")) {
    int n = numberAfter(s, "makeup/eyelash/makeup-eyelash-");
    at(cr, p::EYELASH);
    // Number 12 means colour 11 % 5 = 1 and shape 11 / 5 = 2.
    queen::drawLashes(cr, Colour::hex(LASHES[(n - 1) % 5]), (n - 1) / 5);
  } else if (s == "makeup/blusher/normal/8.png" || s == "makeup/blusher/starry/11.png") {
    blusherBox(cr, w, h, Colour::hex(s.find("starry") != std::string::npos ? 0xff90c0 : 0xff8fb0),
               s.find("starry") != std::string::npos);
  } else if (s == "makeup/blusher/normal/9.png") {
    blusherBrush(cr, w, h, Colour::hex(0xff8fb0), w / 2, h / 2);
  } else if (s == "makeup/blusher/starry/12.png") {
    blusherBrush(cr, w, h, Colour::hex(0xc8a0f0), 7, 56);
  } else if (s.find("makeup-blusher-") != std::string::npos) {
    // The name is looked for anywhere in the path and the number read after the last dash, so the
    // folder in between does not matter.
    int n = std::stoi(s.substr(s.rfind('-') + 1));
    at(cr, p::BLUSHER);
    queen::drawBlusher(cr, Colour::hex(BLUSH[n - 1]), n > 5);
  } else if (starts(s, "makeup/blusher/")) {
    // The tool pictures in these folders also have plain numbers, which is why their full paths
    // are tested earlier: normal/8.png is the box, while starry/8.png would come here as blusher
    // 8.
    int n = std::stoi(s.substr(s.rfind('/') + 1));
    icons::swatchIcon(cr, w, h, Colour::hex(BLUSH[n - 1]),
                      n > 5 ? icons::Swatch::Starry : icons::Swatch::Powder);
  } else if (starts(s, "makeup/lipstick/normal/12a") || starts(s, "makeup/lipstick/normal/12b") ||
             starts(s, "makeup/lipstick/starry/13a") || starts(s, "makeup/lipstick/starry/13b")) {
    // These prefixes need to be tested before the lipstick icons, because std::stoi reads 12a as
    // 12 and would give an icon in the twelfth colour.
    bool starry = s.find("starry") != std::string::npos;
    auto tool = [&](cairo_t* c) {
      lipstick(c, w, h, Colour::hex(starry ? 0xff70b0 : 0xd8283c), starry, starry ? 48 : 47,
               starry ? 166 : 162);
    };
    s[s.size() - 5] == 'b' ? shadowOf(cr, tool) : tool(cr);
  } else if (s.find("makeup-lipstick-") != std::string::npos) {
    int n = std::stoi(s.substr(s.rfind('-') + 1));
    at(cr, p::LIPS);
    queen::drawLipColour(cr, Colour::hex(LIPS[n - 1]), n > 8);
  } else if (starts(s, "makeup/lipstick/")) {
    int n = std::stoi(s.substr(s.rfind('/') + 1));
    icons::lipIcon(cr, w, h, Colour::hex(LIPS[n - 1]), n > 8);
  } else if (s == "makeup/earrings/0.png") {
    jewelleryBox(cr, w, h);
  } else if (starts(s, "makeup/earrings/earrings-0")) {
    at(cr, p::EARRINGS);
    // The prefix takes in the leading zero, so earrings-07.png gives 7 and a tenth pair would be
    // earrings-010.png. Headdresses and necklaces are read the same way.
    jewels::drawEarrings(cr, numberAfter(s, "makeup/earrings/earrings-0"));
  } else if (starts(s, "makeup/earrings/")) {
    icons::earringIcon(cr, w, h, numberAfter(s, "makeup/earrings/"));
  } else if (s == "makeup/headwear/0.png") {
    crownCushion(cr, w, h);
  } else if (starts(s, "makeup/headwear/headdress-0")) {
    at(cr, p::HEADWEAR);
    jewels::drawHeadwear(cr, numberAfter(s, "makeup/headwear/headdress-0"));
  } else if (starts(s, "makeup/headwear/")) {
    icons::headwearIcon(cr, w, h, numberAfter(s, "makeup/headwear/"));
  } else if (starts(s, "makeup/necklace/necklace-0")) {
    // The close-up version of the necklace; the dress scene draws the same numbers with
    // drawNecklaceOnModel. No icon branch follows for this folder, so its other paths return
    // false.
    at(cr, p::NECKLACE);
    jewels::drawNecklaceCloseUp(cr, numberAfter(s, "makeup/necklace/necklace-0"));
  } else {
    return false;
  }
  return true;
}

}  // namespace content
