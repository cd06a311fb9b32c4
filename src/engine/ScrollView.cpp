#include "engine/ScrollView.h"

#include "engine/Action.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

// Tag of the offset animation on the view, so that a new move (animated or not) replaces it.
constexpr int SCROLL_ACTION_TAG = 0x5C0011;
// Length of the short settling move that setContentOffset(offset, true) makes.
constexpr float ANIMATED_OFFSET_DURATION = 0.15f;

// Moves the container of the view it runs on (or, on any other node, that node itself) from where
// it is at the start to the target offset.
class _ScrollOffsetTo : public IntervalAction {
 public:
  _ScrollOffsetTo(float duration, Vec2 offset) : IntervalAction(duration), _to(offset) {}

  void startWithTarget(Node* target) override {
    IntervalAction::startWithTarget(target);
    Node* moved = movedNode();
    _from = moved ? moved->getPosition() : Vec2();
  }

  void update(float t) override {
    // The end is set exactly, so a page lands on whole points.
    if (Node* moved = movedNode()) moved->setPosition(t >= 1 ? _to : _from + (_to - _from) * t);
  }

  std::shared_ptr<Action> clone() const override {
    auto copy = std::make_shared<_ScrollOffsetTo>(_duration, _to);
    copy->setTag(_tag);
    return copy;
  }

 private:
  // Looked up at each step, so a container replaced mid-move is the one that moves.
  Node* movedNode() const {
    if (auto* view = dynamic_cast<ScrollView*>(_target)) return view->getContainer().get();
    return _target;
  }

  Vec2 _from, _to;
};

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, const std::shared_ptr<Node>& container) {
  auto view = make<ScrollView>();
  view->setViewSize(viewSize);
  view->setContainer(container ? container : Node::create());
  return view;
}

void ScrollView::setViewSize(Size s) {
  _viewSize = s;
  setContentSize(s);
}

void ScrollView::setContainer(const std::shared_ptr<Node>& container) {
  if (container == _container) return;
  if (_container) removeChild(_container, true);
  _container = container;
  if (!_container) return;
  // Placed by its lower-left corner: the offset is that corner's place inside the view.
  _container->setIgnoreAnchorPointForPosition(false);
  _container->setAnchorPoint({0, 0});
  _container->setPosition(0, 0);
  addChild(_container);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, ANIMATED_OFFSET_DURATION);
    return;
  }
  stopActionByTag(SCROLL_ACTION_TAG);
  if (_container) _container->setPosition(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
  stopActionByTag(SCROLL_ACTION_TAG);
  if (duration <= 0) {
    if (_container) _container->setPosition(offset);
    return;
  }
  auto action = actions::scrollOffsetTo(duration, offset);
  action->setTag(SCROLL_ACTION_TAG);
  runAction(action);
}

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2(); }

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) {
  if (!isVisible()) return;
  if (!_clip) {
    Node::visit(renderer, parentToWorld, parentOpacity);
    return;
  }
  const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
  renderer.pushClip(toWorld.applyRect(Rect(0, 0, _viewSize.width, _viewSize.height)));
  Node::visit(renderer, parentToWorld, parentOpacity);
  renderer.popClip();
}

namespace actions {

std::shared_ptr<Action> scrollOffsetTo(float duration, Vec2 offset) {
  return std::make_shared<_ScrollOffsetTo>(duration, offset);
}

}  // namespace actions

}  // namespace engine
