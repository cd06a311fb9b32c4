// What the game lays over every scene: the parental gate (a calm card, ten digit keys and a close
// button, in the menus' glossy style) and the captions' label.
#include <cmath>
#include <string>

#include "Draw.h"
#include "Painters.h"

namespace content {

namespace {

const Colour WHITE = Colour::hex(0xffffff), RED = Colour::hex(0xff4f6a), NAVY = Colour::hex(0x3a3f8f);

// One calm colour per row of the keypad, so the keys read as a pad and not as a toy.
Colour keyColour(int digit) {
  static const Colour ROWS[] = {Colour::hex(0x4fa3ff), Colour::hex(0x6c7ff0), Colour::hex(0x8a6fe0),
                                Colour::hex(0x5a8fd8)};
  return ROWS[digit == 0 ? 3 : (digit - 1) / 3];
}

void key(cairo_t* cr, double w, double h, int digit) {
  const Colour c = keyColour(digit);
  draw::roundRect(cr, 4, 4, w - 8, h - 8, w * 0.22);
  draw::fillShaded(cr, c, 3);
  draw::gloss(cr, w / 2, h * 0.78, w * 0.32, h * 0.09, 0.5);
  const std::string text = std::to_string(digit);
  draw::text(cr, text, w / 2, h / 2, h * 0.58, WHITE, c.darker(0.45), 5);
}

void card(cairo_t* cr, double w, double h) {
  draw::roundRect(cr, 4, 4, w - 8, h - 8, 36);
  draw::fillShaded(cr, Colour::hex(0xf6f4ff), 0);
  draw::roundRect(cr, 4, 4, w - 8, h - 8, 36);
  draw::outline(cr, NAVY.lighter(0.35), 6);
  draw::roundRect(cr, 16, 16, w - 32, h - 32, 26);
  draw::outline(cr, Colour::hex(0xd6d4f4), 2);
}

// A soft pill that reads on every background: white, a little see-through, with a plum rim.
void caption(cairo_t* cr, double w, double h) {
  draw::roundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2.6);
  draw::fillFlat(cr, Colour::hex(0xffffff, 0.9));
  draw::roundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2.6);
  draw::outline(cr, Colour::hex(0x9a4c86), 4);
}

}  // namespace

bool paintOverlays(cairo_t* cr, const Entry& e) {
  const std::string& s = e.path;
  const double w = e.width, h = e.height;
  if (s == "captions/bg.png") {
    caption(cr, w, h);
    return true;
  }
  if (s.rfind("gate/", 0) != 0) return false;
  const std::string name = s.substr(s.rfind('/') + 1);
  if (name == "bg.png") {
    card(cr, w, h);
  } else if (name == "close.png") {
    draw::roundButton(cr, w / 2, h / 2, w / 2 - 2, RED);
    const double r = w * 0.16;
    cairo_move_to(cr, w / 2 - r, h / 2 - r);
    cairo_line_to(cr, w / 2 + r, h / 2 + r);
    cairo_move_to(cr, w / 2 - r, h / 2 + r);
    cairo_line_to(cr, w / 2 + r, h / 2 - r);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw::outline(cr, RED.darker(0.35), r * 0.5 + 4);
    cairo_move_to(cr, w / 2 - r, h / 2 - r);
    cairo_line_to(cr, w / 2 + r, h / 2 + r);
    cairo_move_to(cr, w / 2 - r, h / 2 + r);
    cairo_line_to(cr, w / 2 + r, h / 2 - r);
    draw::outline(cr, WHITE, r * 0.5);
  } else if (name.size() == 5 && name[0] >= '0' && name[0] <= '9') {
    key(cr, w, h, name[0] - '0');
  } else {
    return false;
  }
  return true;
}

}  // namespace content
