#pragma once
// The painters of the content folders. Each gets a cairo context in the image's own y-up pixel space
// (origin at the bottom-left corner, like the game's) and returns false for a path it does not draw.

#include <cairo.h>

#include "Manifest.h"

namespace content {

bool paintBackgrounds(cairo_t* cr, const Entry& e);  // backgrounds/, loadings/
bool paintScreens(cairo_t* cr, const Entry& e);      // home/, characters/
bool paintMenus(cairo_t* cr, const Entry& e);        // menu/, moregames/
bool paintSpa(cairo_t* cr, const Entry& e);          // spa/ and spa/tools/
bool paintMakeup(cairo_t* cr, const Entry& e);       // makeup/
bool paintDress(cairo_t* cr, const Entry& e);        // dress/
bool paintMisc(cairo_t* cr, const Entry& e);         // brushes, particle textures
bool paintOverlays(cairo_t* cr, const Entry& e);     // gate/, captions/

// Draws the entry with the first painter that knows it, or a labelled placeholder.
void paintEntry(cairo_t* cr, const Entry& e);

}  // namespace content
