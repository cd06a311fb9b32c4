#include "Painters.h"

namespace content {

bool paintMisc(cairo_t*, const Entry&) { return false; }

}  // namespace content
