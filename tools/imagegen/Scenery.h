#pragma once
// Full-screen pictures: the scenes' backgrounds, the loading screens and the game's title lettering.

#include <cairo.h>

namespace content::scenery {

// Background k (1 spa room, 2 dressing room, 3 snowy palace night, 4 throne hall, 5 rose garden) filling
// w x h points.
void background(cairo_t* cr, int k, double w, double h);
void loadingScreen(cairo_t* cr, bool qev, double w, double h);
// The game's title, centred at (cx, cy), about width wide.
void title(cairo_t* cr, double cx, double cy, double width);

}  // namespace content::scenery
