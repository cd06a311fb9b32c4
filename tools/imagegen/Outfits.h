#pragma once
// The dress scene's garments and accessories, drawn in the model layer's points so that each fits the
// body where the scene places it, and their sidebar icons.

#include <cairo.h>

#include "Manifest.h"

namespace content::outfits {

void drawDress(cairo_t* cr, int n);        // 1..32
void drawCape(cairo_t* cr, int n);         // 1..12
void drawShoes(cairo_t* cr, int n);        // 1..10
void drawShoeProfile(cairo_t* cr, int n);  // the shoe from the side, toe right, in a 108 x 72 box
void drawGloves(cairo_t* cr, int n);       // 1..10
void drawSceptre(cairo_t* cr, int n);      // 1..12

// Big images and icons of the dress folder (not the body).
bool paint(cairo_t* cr, const Entry& e);

}  // namespace content::outfits
