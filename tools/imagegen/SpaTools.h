#pragma once
// The spa bench's tools, their pick-up pictures and shadows, each drawn in its own image.

#include <cairo.h>

#include <functional>

#include "Manifest.h"

namespace content {

bool paintSpaTool(cairo_t* cr, const Entry& e);
void drawCucumberSlice(cairo_t* cr, double cx, double cy, double r);
// Paints what draws makes as a soft dark silhouette, nudged down and right: the shadow of a bench tool.
void shadowOf(cairo_t* cr, const std::function<void(cairo_t*)>& draws);

}  // namespace content
