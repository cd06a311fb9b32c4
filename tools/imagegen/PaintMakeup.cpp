#include "Painters.h"

namespace content {

bool paintMakeup(cairo_t*, const Entry&) { return false; }

}  // namespace content
