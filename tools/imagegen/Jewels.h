#pragma once
// Jewellery and headwear, drawn in the close-up's points (earrings on the ear lobes, headwear on the
// head, necklaces round the neck), and the dress scene's necklace in the model layer's points.

#include <cairo.h>

namespace content::jewels {

inline constexpr int EARRINGS = 18, HEADWEAR = 15, NECKLACES = 17;

void drawEarrings(cairo_t* cr, int n);         // 1..18, both lobes
void drawHeadwear(cairo_t* cr, int n);         // 1..15
void drawNecklaceCloseUp(cairo_t* cr, int n);  // 1..17
void drawNecklaceOnModel(cairo_t* cr, int n);  // 1..17, the same design at the model's scale

}  // namespace content::jewels
