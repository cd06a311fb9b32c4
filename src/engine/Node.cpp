/*
 * Keeps the scene tree and everything that hangs on a node: sorted children, enter and exit
 * events, transforms, actions, timers and drawing. A child comes in through the three-argument
 * addChild and goes out through detachChild; under a running parent both also send the events that
 * start or stop its subtree. Work given to a node is stored in its Timers, made on first need, and
 * the node is registered with the director's scheduler then or when it enters. Drawing walks down
 * the tree, composing transform and opacity on the way.
 */
#include "engine/Node.h"

#include <algorithm>
#include <atomic>

#include "engine/Action.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/NodeTimers.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {
std::atomic<int64_t> _liveNodes{0};
// Shared by all nodes and raised on every add or reorder, so that of two siblings with equal z the
// one placed later has the larger number.
uint64_t _nextArrival = 1;
TimerId _nextTimerId = 1;

}  // namespace

// The switch has no default, so that a compiler can warn when a new event lacks a name; the last
// return serves values outside the enum.
const char* nodeEventName(NodeEvent event) {
  switch (event) {
    case NodeEvent::Enter: return "enter";
    case NodeEvent::Exit: return "exit";
    case NodeEvent::EnterTransitionFinish: return "enterTransitionFinish";
    case NodeEvent::ExitTransitionStart: return "exitTransitionStart";
    case NodeEvent::Cleanup: return "cleanup";
  }
  return "";
}

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() { ++_liveNodes; }

Node::~Node() {
  if (_hasInputHandlers) Director::forgetInputHandlers(this);
  // Children may outlive this node through other shared pointers, and their raw parent pointers
  // would then dangle.
  for (auto& child : _children) child->_parent = nullptr;
  --_liveNodes;
}

int64_t Node::liveCount() { return _liveNodes.load(); }

// --- tree ------------------------------------------------------------------------------------------------

void Node::addChild(const std::shared_ptr<Node>& child) {
  // Null is caught here already, because the child's own z order and tag are read for the call.
  if (child) addChild(child, child->_zOrder, child->_tag);
}

void Node::addChild(const std::shared_ptr<Node>& child, int zOrder) {
  if (child) addChild(child, zOrder, child->_tag);
}

void Node::addChild(const std::shared_ptr<Node>& child, int zOrder, int tag) {
  if (!child || child.get() == this) return;
  auto keep = child;  // the caller's reference may be the old parent's slot
  // No clean-up on a move, so the child's actions and timers go with it. If the old parent was
  // running, the child still gets its exit events there.
  if (keep->_parent) keep->_parent->removeChild(keep, false);
  keep->_zOrder = zOrder;
  keep->_tag = tag;
  keep->_orderOfArrival = _nextArrival++;
  keep->_parent = this;
  // The new arrival number is the largest so far, so the child lands behind its equals in the
  // list: z 0, 0, 1 plus a new 0 gives index 2. The binary search needs a list already in order,
  // which is why z changes sort again.
  auto at = std::upper_bound(_children.begin(), _children.end(), keep,
                             [](const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) {
                               return a->_zOrder < b->_zOrder ||
                                      (a->_zOrder == b->_zOrder && a->_orderOfArrival < b->_orderOfArrival);
                             });
  _children.insert(at, keep);
  onChildrenChanged();
  if (_running) {
    // Enter comes first, since it marks the child as running. Under a parent that does not run,
    // the child waits for the parent's own Enter, which is passed on to the children.
    keep->dispatchNodeEvent(NodeEvent::Enter);
    keep->dispatchNodeEvent(NodeEvent::EnterTransitionFinish);
  }
}

void Node::removeChild(const std::shared_ptr<Node>& child, bool cleanup) { removeChild(child.get(), cleanup); }

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  for (size_t i = 0; i < _children.size(); ++i)
    if (_children[i].get() == child) {
      detachChild(i, cleanup);
      return;
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (auto child = getChildByTag(tag)) removeChild(child.get(), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  // Removals shift the vector and exit handlers may change it, hence the copy; the parent test
  // skips children that a handler has already taken away.
  auto snapshot = _children;
  for (auto& child : snapshot)
    if (child->_parent == this) removeChild(child.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
  if (_parent) _parent->removeChild(this, cleanup);
}

void Node::detachChild(size_t index, bool cleanup) {
  std::shared_ptr<Node> child = _children[index];  // lives until the end of this call
  if (child->_detaching) return;  // its own exit handler asked again
  child->_detaching = true;
  // The events go out while the child is still in the list and has its parent, so that its
  // handlers can still reach the tree.
  if (_running) {
    child->dispatchNodeEvent(NodeEvent::ExitTransitionStart);
    child->dispatchNodeEvent(NodeEvent::Exit);
  }
  // Sent even if this node does not run, so that work given to a child that was never on stage is
  // dropped as well.
  if (cleanup) child->dispatchNodeEvent(NodeEvent::Cleanup);
  // The handlers above may have reordered or changed the children: find it again.
  auto it = std::find(_children.begin(), _children.end(), child);
  if (it != _children.end()) _children.erase(it);
  child->_parent = nullptr;
  child->_detaching = false;
  onChildrenChanged();
}

std::shared_ptr<Node> Node::getChildByTag(int tag) const {
  for (const auto& child : _children)
    if (child->_tag == tag) return child;
  return nullptr;
}

void Node::reorderChild(const std::shared_ptr<Node>& child, int zOrder) {
  if (!child || child->_parent != this) return;
  child->_zOrder = zOrder;
  child->_orderOfArrival = _nextArrival++;  // a reordered child goes in front of its equals
  sortChildren();
}

void Node::setLocalZOrder(int zOrder) {
  if (_parent) {
    _zOrder = zOrder;
    // As in reorderChild, the node moves in front of siblings with the same z, even when its z
    // stays what it was.
    _orderOfArrival = _nextArrival++;
    _parent->sortChildren();
  } else {
    _zOrder = zOrder;
  }
}

void Node::sortChildren() {
  // Must be the same order that addChild inserts by, or its binary search would pick a wrong
  // place.
  std::stable_sort(_children.begin(), _children.end(), [](const auto& a, const auto& b) {
    return a->_zOrder < b->_zOrder || (a->_zOrder == b->_zOrder && a->_orderOfArrival < b->_orderOfArrival);
  });
  onChildrenChanged();
}

// Climbs to the root of the tree; null when that root is not a Scene, as in a subtree not yet
// added to one.
Scene* Node::getScene() {
  Node* n = this;
  while (n->_parent) n = n->_parent;
  return dynamic_cast<Scene*>(n);
}

// --- placement -------------------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) { _position = p; }
void Node::setAnchorPoint(Vec2 a) { _anchor = a; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchor = ignore; }
void Node::setContentSize(Size s) { _contentSize = s; }
void Node::setScaleX(float s) { _scaleX = s; }
void Node::setScaleY(float s) { _scaleY = s; }
void Node::setRotation(float degreesClockwise) { _rotation = degreesClockwise; }

// --- spaces ----------------------------------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
  Vec2 anchorPts(_anchor.x * _contentSize.width, _anchor.y * _contentSize.height);
  // Rotation and scale always turn about the anchor; placement puts either the anchor or the
  // bottom-left corner at the position.
  Vec2 pivot = _ignoreAnchor ? _position + anchorPts : _position;
  // Acts from right to left: anchor to the origin, scale, rotation, then the move to the pivot. A
  // 100 x 50 node with anchor (0.5, 0.5), scale 2 and position (200, 100) has its corner (0, 0) at
  // (100, 50); with the anchor ignored the pivot is (250, 125) and the corner lands at (150, 75).
  AffineTransform t = AffineTransform::translation(pivot.x, pivot.y);
  if (_rotation != 0) t = t * AffineTransform::rotationDegrees(_rotation);
  if (_scaleX != 1 || _scaleY != 1) t = t * AffineTransform::scaling(_scaleX, _scaleY);
  return t * AffineTransform::translation(-anchorPts.x, -anchorPts.y);
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // Each ancestor is multiplied in from the left, because its transform acts after those below it.
  // Nothing is cached, so a changed ancestor shows at the next call.
  for (const Node* p = _parent; p; p = p->_parent) t = p->nodeToParentTransform() * t;
  return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

// Where the determinant is 0, as for a parentless node with scale 0, inverse() gives the identity
// and the point comes back unchanged.
Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
  return nodeToParentTransform().applyRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

Rect Node::worldBoundingBox() const {
  return nodeToWorldTransform().applyRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- actions, timers, ticks ------------------------------------------------------------------------------

Node::Timers& Node::timers() {
  if (!_timers) _timers = std::make_unique<Timers>();
  return *_timers;
}

void Node::registerWithScheduler() {
  if (_timers && !_timers->registered) Director::getInstance().getScheduler().registerNode(this);
}

Action* Node::runAction(const std::shared_ptr<Action>& action) {
  if (!action) return nullptr;
  Timers::ActionEntry entry{action};
  timers().actions.push_back(entry);
  registerWithScheduler();
  // A handle for stopAction that owns nothing; it must not be followed once the action is gone.
  return action.get();
}

void Node::stopAction(Action* action) {
  if (!_timers || !action) return;
  for (auto& e : _timers->actions)
    if (!e.dead && e.action.get() == action) {
      // Marked before stop() runs, so that code called from there no longer finds this entry and
      // cannot stop it twice. An action that has not started gets no stop().
      e.dead = true;
      if (e.started) e.action->stop();
      break;
    }
  _timers->sweep();
}

void Node::stopActionByTag(int tag) {
  if (!_timers) return;
  for (auto& e : _timers->actions)
    if (!e.dead && e.action->getTag() == tag) {
      // Stops the first live match alone, and returns at once because stopAction sweeps the list
      // this loop walks.
      stopAction(e.action.get());
      return;
    }
}

void Node::stopAllActions() {
  if (!_timers) return;
  // stop() may run arbitrary code in wrappers; walk by index and re-read.
  for (size_t i = 0; i < _timers->actions.size(); ++i) {
    auto& e = _timers->actions[i];
    if (e.dead) continue;
    e.dead = true;
    if (e.started) {
      // A reference of its own, since stop() may change the list and `e` may then no longer denote
      // this entry.
      ActionPtr keep = e.action;
      keep->stop();
    }
  }
  _timers->sweep();
}

Action* Node::getActionByTag(int tag) const {
  if (!_timers) return nullptr;
  for (const auto& e : _timers->actions)
    if (!e.dead && e.action->getTag() == tag) return e.action.get();
  return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
  if (!_timers) return 0;
  return std::count_if(_timers->actions.begin(), _timers->actions.end(), [](const auto& e) { return !e.dead; });
}

Action* Node::performWithDelay(std::function<void()> fn, float seconds) {
  // Being an action, the call can be cancelled with stopAction or stopAllActions; unscheduleAll
  // does not touch it.
  return runAction(actions::sequence({actions::delay(seconds), actions::call(std::move(fn))}));
}

TimerId Node::schedule(std::function<void(float dt)> fn, float interval) {
  Timers::TimerEntry entry;
  entry.id = _nextTimerId++;
  entry.fn = std::move(fn);
  // A negative interval counts as 0, which means every frame.
  entry.interval = quantizeToFrames(std::max(0.0f, interval));
  timers().timers.push_back(std::move(entry));
  registerWithScheduler();
  return _timers->timers.back().id;
}

void Node::unschedule(TimerId id) {
  if (!_timers) return;
  // Ids come from one counter for all nodes, so an id that belongs to another node matches nothing
  // here.
  for (auto& t : _timers->timers)
    if (t.id == id) t.dead = true;
  _timers->sweep();
}

void Node::scheduleUpdate(std::function<void(float dt)> fn) {
  timers().tick = std::move(fn);
  registerWithScheduler();
}

void Node::unscheduleUpdate() {
  if (_timers) _timers->tick = nullptr;  // the scheduler calls a copy, so this is safe mid-tick
}

void Node::unscheduleAll() {
  if (!_timers) return;
  for (auto& t : _timers->timers) t.dead = true;
  _timers->tick = nullptr;
  _timers->sweep();
}

void Node::pause() { _paused = true; }
void Node::resume() { _paused = false; }

void Node::setRunning(bool running) {
  _running = running;
  if (running) registerWithScheduler();  // nodes given work before a shared_ptr owned them
}

// --- node events -----------------------------------------------------------------------------------------

void Node::dispatchNodeEvent(NodeEvent event) {
  // Each event reaches a node once per stay on stage: a handler that adds children while its parent
  // enters must not make them enter, or finish their transition, twice.
  switch (event) {
    case NodeEvent::Enter:
      if (_running) return;
      break;
    case NodeEvent::EnterTransitionFinish:
      if (_transitionFinished) return;
      // Set before children and handler are called, so that the same event sent again from within
      // returns at once. Exit clears it for the next stay.
      _transitionFinished = true;
      break;
    case NodeEvent::ExitTransitionStart:
      if (!_running) return;
      break;
    case NodeEvent::Exit:
      if (!_running) return;
      _transitionFinished = false;
      break;
    case NodeEvent::Cleanup:
      break;
  }
  auto snapshot = _children;  // handlers may add or remove children
  for (auto& child : snapshot) child->dispatchNodeEvent(event);
  switch (event) {
    case NodeEvent::Enter: {
      // Set before the handler, so that children it adds get their enter events straight from
      // addChild.
      setRunning(true);
      onNodeEvent(event);
      // Children added by a child's handler before this node ran have not entered yet.
      auto late = _children;
      // The running test skips children that have entered by now, the parent test those that a
      // handler moved away.
      for (auto& child : late)
        if (child->_parent == this && !child->_running) child->dispatchNodeEvent(event);
      break;
    }
    case NodeEvent::Exit:
      // Cleared before the handler, so that children it adds do not enter under a node that is
      // leaving.
      setRunning(false);
      onNodeEvent(event);
      break;
    case NodeEvent::Cleanup:
      // The handler still finds the actions and timers in place, and whatever it starts itself is
      // stopped right after it.
      onNodeEvent(event);
      stopAllActions();
      unscheduleAll();
      break;
    default:
      onNodeEvent(event);
  }
}

// --- drawing ---------------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) {
  if (!_visible) return;
  AffineTransform toWorld = parentToWorld * nodeToParentTransform();
  // Opacities multiply down the tree: 128 under a parent at 128 gives about 0.25.
  float opacity = parentOpacity * (_opacity / 255.0f);
  // Shared by both loops, which rely on the ascending z order: children below 0 are drawn behind
  // the node's own content, the rest over it. With z -2, 0 and 3 that is one child, the node, then
  // two children.
  size_t i = 0;
  // By index with re-reads: drawing code must not change the tree, but a stale size must not crash.
  for (; i < _children.size() && _children[i]->_zOrder < 0; ++i) {
    // Keeps the child alive through its visit even if the list lets go of it.
    auto child = _children[i];
    child->visit(renderer, toWorld, opacity);
  }
  draw(renderer, toWorld, opacity);
  for (; i < _children.size(); ++i) {
    auto child = _children[i];
    child->visit(renderer, toWorld, opacity);
  }
}

void Node::visit() {
  // Without a current renderer nothing is drawn.
  if (Renderer* r = Renderer::current()) visit(*r, AffineTransform::identity(), 1.0f);
}

}  // namespace engine
