/*
 * Finds nodes by rebuilding the drawing order of the tree and reading it backwards. locateImage
 * walks that list and counts the nodes that pass its path, visibility and frame tests until the
 * wanted index is reached.
 */
#include "app/NodeQuery.h"

#include <algorithm>

namespace app {

namespace {

std::vector<engine::Node*> childrenByZ(engine::Node& node) {
  std::vector<engine::Node*> children;
  for (const auto& c : node.getChildren()) children.push_back(c.get());
  // The sort must be stable: of two siblings with equal z, the later child is drawn later and so
  // counts as nearer the front.
  std::stable_sort(children.begin(), children.end(), [](engine::Node* a, engine::Node* b) {
    return a->getLocalZOrder() < b->getLocalZOrder();
  });
  return children;
}

// Drawing order: children below zero first, then the node, then the others.
void collectDrawOrder(engine::Node& node, std::vector<engine::Node*>& out) {
  auto children = childrenByZ(node);
  auto firstAbove = std::find_if(children.begin(), children.end(),
                                 [](engine::Node* c) { return c->getLocalZOrder() >= 0; });
  // Children with z -1, 0 and 2 give the order -1, node, 0, 2, each child with its whole subtree.
  for (auto it = children.begin(); it != firstAbove; ++it) collectDrawOrder(**it, out);
  out.push_back(&node);
  for (auto it = firstAbove; it != children.end(); ++it) collectDrawOrder(**it, out);
}

bool effectivelyShown(const engine::Node& node) {
  for (const engine::Node* n = &node; n; n = n->getParent()) {
    if (!n->isVisible() || n->getOpacity() == 0) return false;
  }
  return true;
}

}  // namespace

std::vector<engine::Node*> nodesFrontToBack(engine::Node& root) {
  std::vector<engine::Node*> order;
  collectDrawOrder(root, order);
  std::reverse(order.begin(), order.end());
  return order;
}

std::optional<engine::Vec2> locateImage(engine::Node& root, const ImageRef& ref, engine::Size framePoints) {
  const engine::Rect frame(0, 0, framePoints.width, framePoints.height);
  int seen = 0;
  for (engine::Node* node : nodesFrontToBack(root)) {
    if (node->imagePath() != ref.path || !effectivelyShown(*node)) continue;
    const engine::Vec2 centre = node->worldBoundingBox().center();
    // A node outside the frame uses up no index: if the front-most match is off screen, "#1" means
    // the next one.
    if (!frame.containsPoint(centre)) continue;
    if (++seen == ref.index) return centre;
  }
  return std::nullopt;
}

}  // namespace app
