#include "engine/LayerNode.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

LayerNode::LayerNode() {
  setContentSize(Director::getInstance().getVisibleSize());
  setAnchorPoint({0.5f, 0.5f});
  setIgnoreAnchorPointForPosition(true);
}

std::shared_ptr<LayerNode> LayerNode::create() { return make<LayerNode>(); }

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color) {
  auto layer = make<ColorLayer>();
  layer->setFillColor(color);
  return layer;
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
  auto layer = create(color);
  layer->setContentSize({width, height});
  return layer;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity) {
  // The colour and opacity live on the node, so tints and fades act on the fill.
  const Color3B c = getColor();
  renderer.fillRect(Rect({}, getContentSize()), nodeToWorld, {c.r, c.g, c.b, 255}, opacity);
}

}  // namespace engine
