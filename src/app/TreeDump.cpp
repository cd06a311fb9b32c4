/*
 * Turns a node and its descendants into text by recursion. dumpTree first works out whether the
 * ancestors let the root show, then dumpNode appends a line for a node and calls itself for the
 * children, passing its own effective visibility down. One output string is handed through by
 * reference and grows in visiting order.
 */
#include "app/TreeDump.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace app {

namespace {

// Two decimals; a value that rounds to zero prints as 0.00, never -0.00 (decided on the printed text,
// since a float threshold misses values a hair above -0.005).
std::string fixed2(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  if (std::string_view(buf) == "-0.00") return "0.00";
  return buf;
}

void dumpNode(const engine::Node& node, int depth, bool parentVisible, std::string& out) {
  const bool visible = parentVisible && node.isVisible();
  const engine::Rect box = node.worldBoundingBox();
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += node.className();
  out += " tag=" + std::to_string(node.getTag());
  out += " z=" + std::to_string(node.getLocalZOrder());
  out += " x=" + fixed2(box.origin.x) + " y=" + fixed2(box.origin.y);
  out += " w=" + fixed2(box.size.width) + " h=" + fixed2(box.size.height);
  out += visible ? " visible=1" : " visible=0";
  out += " opacity=" + std::to_string(node.getOpacity());
  if (const std::string image = node.imagePath(); !image.empty()) out += " image=" + image;
  out += '\n';

  std::vector<const engine::Node*> children;
  for (const auto& c : node.getChildren()) children.push_back(c.get());
  // The sort has to be stable: siblings with equal z keep their order in the child list, so z
  // values 1, 0, 1 come out as second, first, third.
  std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
    return a->getLocalZOrder() < b->getLocalZOrder();
  });
  for (const engine::Node* c : children) dumpNode(*c, depth + 1, visible, out);
}

}  // namespace

std::string dumpTree(const engine::Node& root) {
  bool visible = true;
  // Starts at the parent because dumpNode adds the root's own flag.
  for (const engine::Node* n = root.getParent(); n; n = n->getParent()) visible = visible && n->isVisible();
  std::string out;
  dumpNode(root, 0, visible, out);
  return out;
}

}  // namespace app
