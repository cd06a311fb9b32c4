/*
 * Shows one tagged child node as the layer's picture and turns touch events into a drag. Began
 * notes where the drag starts and how the finger holds the box, moved works out the centre from
 * that and clamps it, and ended flies back to the start. Each handler then passes the event on to
 * Layer. The drag arithmetic is done in the parent's space, because setPosition works in that
 * space.
 */
#include "layers/SpriteLayer.h"

#include <typeinfo>

#include "engine/Actions.h"

namespace {
constexpr float _FLY_BACK_SECONDS = 0.2f;
}

std::shared_ptr<SpriteLayer> SpriteLayer::create() { return engine::make<SpriteLayer>(); }

std::shared_ptr<SpriteLayer> SpriteLayer::create(const ImageSource& image) {
  auto layer = create();
  layer->setSprite(image);
  return layer;
}

LayoutEntry SpriteLayer::layoutEntry(const std::string& image, engine::Vec2 corner, int z, int tag) {
  LayoutEntry entry;
  entry.x = corner.x;
  entry.y = corner.y;
  entry.z = z;
  entry.tag = tag;
  entry.layerClass = classOf<SpriteLayer>();
  entry.image = image;
  return entry;
}

std::shared_ptr<SpriteLayer> SpriteLayer::create(float width, float height) {
  auto layer = create();
  layer->setContentSize({width, height});
  return layer;
}

SpriteLayer::SpriteLayer() {
  // Placed by the centre, so that scaling and turning happen about it too.
  setIgnoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});
}

// An image that yields no node leaves the old picture in place. A first image of 100 by 60 makes
// an autosized layer 100 by 60 and sits at (50, 30); a 200 by 200 replacement also goes to (50,
// 30) and the layer stays 100 by 60.
void SpriteLayer::setSprite(const ImageSource& image) {
  auto node = image.makeNode();
  if (!node) return;
  std::optional<engine::Vec2> previousPosition;
  if (auto previous = getChildByTag(kTagSprite)) {
    previousPosition = previous->getPosition();
    removeChild(previous, true);
  }
  if (previousPosition) {
    node->setPosition(*previousPosition);
  } else {
    if (autosize) setContentSize(node->getContentSize());
    const engine::Size size = getContentSize();
    node->setPosition(size.width / 2, size.height / 2);
  }
  addChild(node, 0, kTagSprite);
}

engine::SpritePtr SpriteLayer::getSprite() const {
  return std::dynamic_pointer_cast<engine::Sprite>(getChildByTag(kTagSprite));
}

void SpriteLayer::takeLayoutImage(const engine::NodePtr& image) {
  // The exact type is compared, so a subclass ignores the layout image unless it overrides this
  // method.
  if (typeid(*this) == typeid(SpriteLayer)) setSprite(image);
}

engine::Vec2 SpriteLayer::toParentSpace(engine::Vec2 world) const {
  if (auto* parent = getParent()) return parent->convertToNodeSpace(world);
  return world;
}

engine::Vec2 SpriteLayer::scaledCenterOffset() const {
  // The offset is in unscaled units but is subtracted from a parent-space point: 10 units at scale
  // 1.5 are 15 there.
  return {moveOnTouchCenterOffset.x * getScaleX(), moveOnTouchCenterOffset.y * getScaleY()};
}

bool SpriteLayer::doTouchBegan(float x, float y) {
  if (moveOnTouch) {
    // Taken before the auto-centre jump below, so the flight back ends where the layer rested, not
    // under the finger.
    if (restoreOnTouchEnded) originalPosition = getPosition();
    const engine::Vec2 p = toParentSpace({x, y});
    // At once, never animated: subclasses read the position right after.
    if (moveOnTouchAutoCenter) {
      setPosition(p - scaledCenterOffset());
    } else {
      // With the centre at (100, 100) and the finger at (110, 95) this is (10, -5); a finger moved
      // to (150, 95) then puts the centre at (140, 100).
      touchOffset = p - getPosition();
    }
  }
  return Layer::doTouchBegan(x, y);
}

void SpriteLayer::doTouchMoved(float x, float y) {
  if (moveOnTouch) {
    const engine::Vec2 p = toParentSpace({x, y});
    engine::Vec2 centre = moveOnTouchAutoCenter ? p - scaledCenterOffset() : p - touchOffset;
    if (moveBounds) {
      const engine::Vec2 min = toParentSpace(moveBounds->origin);
      const engine::Vec2 max = toParentSpace({moveBounds->maxX(), moveBounds->maxY()});
      // The unscaled size, and the lower edge first: a box wider than the bounds sits on their left.
      const float halfW = getContentSize().width / 2, halfH = getContentSize().height / 2;
      // For bounds from 0 to 300 and a box 100 wide, a centre at 20 becomes 50 and one at 280
      // becomes 250.
      if (centre.x - halfW < min.x) {
        centre.x = min.x + halfW;
      } else if (centre.x + halfW > max.x) {
        centre.x = max.x - halfW;
      }
      if (centre.y - halfH < min.y) {
        centre.y = min.y + halfH;
      } else if (centre.y + halfH > max.y) {
        centre.y = max.y - halfH;
      }
    }
    setPosition(centre);
  }
  Layer::doTouchMoved(x, y);
}

void SpriteLayer::doTouchEnded(float x, float y) {
  if (moveOnTouch && restoreOnTouchEnded) {
    runActionSafe(engine::actions::moveTo(_FLY_BACK_SECONDS, originalPosition));
  }
  Layer::doTouchEnded(x, y);
}
