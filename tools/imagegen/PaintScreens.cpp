#include "Painters.h"

namespace content {

bool paintScreens(cairo_t*, const Entry&) { return false; }

}  // namespace content
