#include "Painters.h"

namespace content {

bool paintBackgrounds(cairo_t*, const Entry&) { return false; }

}  // namespace content
