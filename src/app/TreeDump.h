#pragma once
// The text form of a node tree that scripts write with `dump`: one line a node, depth first in drawing
// order (children by ascending z, each node before its children), two spaces of indent per depth:
//   CLASS tag=N z=N x=X y=Y w=W h=H visible=0|1 opacity=O image=PATH
// x y w h are the world bounding box in points; visible is the effective visibility; image= is left
// out when the node shows no image.

#include <string>

#include "engine/Node.h"

namespace app {

std::string dumpTree(const engine::Node& root);

}  // namespace app
