#pragma once
// Finding a node by the image it shows, as a script's "@PATH#K" does: among the nodes that are
// effectively visible (themselves and every ancestor visible, effective opacity above 0) and whose
// centre lies inside the frame, the K-th from the front that shows PATH.

#include <optional>
#include <vector>

#include "app/Script.h"
#include "engine/Node.h"

namespace app {

// The nodes under root (root included) from the front-most (drawn last) to the back-most.
std::vector<engine::Node*> nodesFrontToBack(engine::Node& root);

// The centre of the node's world bounding box; none when nothing matches.
std::optional<engine::Vec2> locateImage(engine::Node& root, const ImageRef& ref, engine::Size framePoints);

}  // namespace app
