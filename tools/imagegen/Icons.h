#pragma once
// Sidebar icons: a round badge showing the item it puts on.

#include <cairo.h>

#include <functional>

#include "Draw.h"

namespace content::icons {

// Maps the source rectangle (y up) into the destination rectangle, centred, keeping the aspect.
void fit(cairo_t* cr, double sx, double sy, double sw, double sh, double dx, double dy, double dw, double dh);
// The badge behind every icon; the item is drawn inside its circle.
void badge(cairo_t* cr, double w, double h, const Colour& ring);
// A badge holding a drawing of the source rectangle.
void itemIcon(cairo_t* cr, double w, double h, const Colour& ring, double sx, double sy, double sw, double sh,
              const std::function<void(cairo_t*)>& draws);

enum class Swatch { Line, Powder, Drop, Starry };
void swatchIcon(cairo_t* cr, double w, double h, const Colour& c, Swatch kind);
void hairIcon(cairo_t* cr, double w, double h, int style, const Colour& c);
void eyeIcon(cairo_t* cr, double w, double h, const Colour& iris);
void browIcon(cairo_t* cr, double w, double h, const Colour& c);
void lashIcon(cairo_t* cr, double w, double h, int shape);
void lipIcon(cairo_t* cr, double w, double h, const Colour& c, bool starry);
void earringIcon(cairo_t* cr, double w, double h, int n);
void headwearIcon(cairo_t* cr, double w, double h, int n);

}  // namespace content::icons
