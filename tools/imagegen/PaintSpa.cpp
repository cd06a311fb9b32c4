#include "Painters.h"

namespace content {

bool paintSpa(cairo_t*, const Entry&) { return false; }

}  // namespace content
