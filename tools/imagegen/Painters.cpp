/*
 * Finds who draws a manifest entry: paintEntry offers it to the folder painters in turn until one
 * returns true, and when none does, placeholder draws a pink box with the entry's description.
 */
#include "Painters.h"

#include "Draw.h"

namespace content {

static void placeholder(cairo_t* cr, const Entry& e) {
  Colour c = Colour::hex(0xf7a8c8);
  draw::roundRect(cr, 2, 2, e.width - 4, e.height - 4, std::min(e.width, e.height) * 0.2);
  draw::fillShaded(cr, c, 2);
  double size = draw::fitText(cr, e.what, e.width * 0.9, std::max(8.0, e.height * 0.12));
  draw::text(cr, e.what, e.width / 2.0, e.height / 2.0, size, Colour::hex(0x6a2040));
}

void paintEntry(cairo_t* cr, const Entry& e) {
  using Fn = bool (*)(cairo_t*, const Entry&);
  static const Fn painters[] = {paintBackgrounds, paintScreens, paintMenus, paintSpa,
                                paintMakeup,      paintDress,   paintMisc, paintOverlays};
  for (Fn f : painters) {
    // Gives each painter a fresh state, so that an origin or clip changed by one does not reach
    // the next or the placeholder.
    cairo_save(cr);
    bool done = f(cr, e);
    cairo_restore(cr);
    if (done) return;
  }
  placeholder(cr, e);
}

}  // namespace content
