#include "Painters.h"

namespace content {

bool paintDress(cairo_t*, const Entry&) { return false; }

}  // namespace content
