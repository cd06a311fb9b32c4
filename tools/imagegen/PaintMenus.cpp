#include "Painters.h"

namespace content {

bool paintMenus(cairo_t*, const Entry&) { return false; }

}  // namespace content
