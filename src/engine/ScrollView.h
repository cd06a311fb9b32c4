#pragma once
// A scroll view used as a clipped viewport: a container node shown through a window of the view size,
// moved by the content offset. It takes no touches itself.

#include "engine/LayerNode.h"

namespace engine {

class ScrollView : public LayerNode {
 public:
  static std::shared_ptr<ScrollView> create(Size viewSize, const std::shared_ptr<Node>& container = nullptr);
  std::string className() const override { return "ScrollView"; }
  void setViewSize(Size s);
  Size getViewSize() const { return _viewSize; }
  void setContainer(const std::shared_ptr<Node>& container);
  const std::shared_ptr<Node>& getContainer() const { return _container; }
  // The container's position inside the view.
  void setContentOffset(Vec2 offset, bool animated = false);
  // Animated over the duration with a scroll-offset action (stops a running one).
  void setContentOffsetInDuration(Vec2 offset, float duration);
  Vec2 getContentOffset() const;
  void setClippingToBounds(bool clip) { _clip = clip; }
  bool isClippingToBounds() const { return _clip; }
  void visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) override;

 private:
  Size _viewSize;
  std::shared_ptr<Node> _container;
  bool _clip = true;
};

namespace actions {
// The scroll view's animated offset.
std::shared_ptr<class Action> scrollOffsetTo(float duration, Vec2 offset);
}

}  // namespace engine
