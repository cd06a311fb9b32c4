/*
 * Claims the paths under dress/: bodies are drawn here from their look number, and the rest goes
 * to outfits::paint, whose answer is passed on.
 */
#include <string>

#include "Outfits.h"
#include "Painters.h"
#include "Placement.h"
#include "Queen.h"

namespace content {

namespace p = placement;

bool paintDress(cairo_t* cr, const Entry& e) {
  const std::string& s = e.path;
  if (s.rfind("dress/", 0) != 0) return false;
  if (s.rfind("dress/model-body-", 0) == 0) {
    draw::fromParent(cr, p::BODY.x, p::BODY.y);
    queen::drawBody(cr, queen::look(std::stoi(s.substr(17))));
    return true;
  }
  return outfits::paint(cr, e);
}

}  // namespace content
