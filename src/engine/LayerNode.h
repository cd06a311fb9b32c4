#pragma once
// The plain layer node: as large as the visible area, anchor at its centre, placed by its bottom-left
// corner (the anchor is ignored for placement). Draws nothing itself.

#include "engine/Node.h"

namespace engine {

class LayerNode : public Node {
 public:
  static std::shared_ptr<LayerNode> create();
  LayerNode();
  std::string className() const override { return "LayerNode"; }
};

// A layer filled with one colour.
class ColorLayer : public LayerNode {
 public:
  static std::shared_ptr<ColorLayer> create(Color4B color);
  static std::shared_ptr<ColorLayer> create(Color4B color, float width, float height);
  std::string className() const override { return "ColorLayer"; }
  void setFillColor(Color4B c) { _fill = c; setColor({c.r, c.g, c.b}); setOpacity(c.a); }
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity) override;

 private:
  Color4B _fill;
};

}  // namespace engine
