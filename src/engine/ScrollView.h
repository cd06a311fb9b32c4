#pragma once
// A scroll view used as a clipped viewport: a container node shown through a window of the view size,
// moved by the content offset. It takes no touches itself.
//
// The view's content size is its view size; the container's own content size is the scrolled area
// (set it on getContainer()). The container is placed by its lower-left corner, so the content
// offset is that corner's place relative to the view's lower-left corner. Offset animations run as
// an action on the view; a new offset, animated or not, stops a running one.

#include "engine/LayerNode.h"

namespace engine {

class ScrollView : public LayerNode {
 public:
  // The scrolling axis and bounce are kept for the game's own gesture code, which reads them; the
  // view does not act on them, since it handles no touches.
  enum class Direction { Horizontal, Vertical, Both };

  static std::shared_ptr<ScrollView> create(Size viewSize, const std::shared_ptr<Node>& container = nullptr);
  std::string className() const override { return "ScrollView"; }
  void setViewSize(Size s);
  Size getViewSize() const { return _viewSize; }
  // Replaces the container (the old one is removed with clean-up) and puts it at offset (0, 0).
  void setContainer(const std::shared_ptr<Node>& container);
  const std::shared_ptr<Node>& getContainer() const { return _container; }
  // The container's position inside the view; animated: a short settling move.
  void setContentOffset(Vec2 offset, bool animated = false);
  // Animated over the duration with a scroll-offset action (stops a running one).
  void setContentOffsetInDuration(Vec2 offset, float duration);
  Vec2 getContentOffset() const;
  void setDirection(Direction d) { _direction = d; }
  Direction getDirection() const { return _direction; }
  void setBounceable(bool b) { _bounceable = b; }
  bool isBounceable() const { return _bounceable; }
  void setClippingToBounds(bool clip) { _clip = clip; }
  bool isClippingToBounds() const { return _clip; }
  // Draws the children clipped to the view's world rectangle (its bounding box under rotation).
  void visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) override;

 private:
  Size _viewSize;
  std::shared_ptr<Node> _container;
  bool _clip = true;
  Direction _direction = Direction::Both;
  bool _bounceable = true;
};

namespace actions {
// The scroll view's animated offset: run on a ScrollView, it moves the view's container from where it
// is at the start to the offset (on any other node, it moves that node).
std::shared_ptr<Action> scrollOffsetTo(float duration, Vec2 offset);
}  // namespace actions

}  // namespace engine
