#pragma once
// The scene-graph node.
//
// Ownership: nodes live in std::shared_ptr; a parent owns its children, the parent pointer is raw and
// non-owning and is cleared when the node leaves its parent. A callback stored on a node must never
// capture a strong reference to that node or one of its ancestors (a cycle): capture a weak_ptr or a
// raw pointer that the node's own lifetime guards (callbacks stored on a node die with it).
//
// Safety of callbacks that destroy their own node: everything that calls out (actions, timers, ticks,
// touch dispatch) holds a strong reference to the node and a copy of the callback for the duration of
// the call; actions and timers removed while an update runs are marked dead and swept after it; walks
// of the children run over a snapshot.
//
// Node events (enter, exit, enter-transition-finish, exit-transition-start, cleanup) reach children
// first, then the node's own onNodeEvent(). A node is "running" between its enter and its exit; its
// actions and timers advance only while it runs and the director is not paused. Each event reaches a
// node once per stay on stage, also when handlers add children while their parents enter. Clean-up
// runs the node's handler, then stops its actions and timers.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Action;
class Renderer;
class Scene;

enum class NodeEvent { Enter, Exit, EnterTransitionFinish, ExitTransitionStart, Cleanup };
const char* nodeEventName(NodeEvent event);  // "enter", "exit", "enterTransitionFinish", ...

constexpr int INVALID_TAG = -1;

using TimerId = uint64_t;

class Node : public std::enable_shared_from_this<Node> {
 public:
  static std::shared_ptr<Node> create();
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Identification, as shown in tree dumps: the class as the code names it, and the image the node
  // shows (the path it was created from, "" when it shows none).
  virtual std::string className() const { return "Node"; }
  virtual std::string imagePath() const { return ""; }

  // --- tree -----------------------------------------------------------------------------------------
  void addChild(const std::shared_ptr<Node>& child);
  void addChild(const std::shared_ptr<Node>& child, int zOrder);
  void addChild(const std::shared_ptr<Node>& child, int zOrder, int tag);
  // Removal with clean-up stops the child's actions and timers (and its descendants').
  void removeChild(const std::shared_ptr<Node>& child, bool cleanup = true);
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  std::shared_ptr<Node> getChildByTag(int tag) const;
  // Children in drawing order: ascending z, equal z in order of adding.
  const std::vector<std::shared_ptr<Node>>& getChildren() const { return _children; }
  size_t getChildrenCount() const { return _children.size(); }
  Node* getParent() const { return _parent; }
  void reorderChild(const std::shared_ptr<Node>& child, int zOrder);
  void setLocalZOrder(int zOrder);
  int getLocalZOrder() const { return _zOrder; }
  void setTag(int tag) { _tag = tag; }
  int getTag() const { return _tag; }
  // The scene this node belongs to, if it is in one.
  Scene* getScene();

  // --- placement --------------------------------------------------------------------------------------
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  Vec2 getPosition() const { return _position; }
  float getPositionX() const { return _position.x; }
  float getPositionY() const { return _position.y; }
  void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
  void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
  // Anchor in fractions of the content size; placement honours it unless ignored.
  void setAnchorPoint(Vec2 a);
  Vec2 getAnchorPoint() const { return _anchor; }
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }
  virtual void setContentSize(Size s);
  Size getContentSize() const { return _contentSize; }
  void setScale(float s) { setScaleX(s); setScaleY(s); }
  void setScaleX(float s);
  void setScaleY(float s);
  float getScale() const { return _scaleX; }  // the x scale, as when both are equal
  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }
  void setRotation(float degreesClockwise);
  float getRotation() const { return _rotation; }
  void setVisible(bool v) { _visible = v; }
  bool isVisible() const { return _visible; }
  // Own colour tint (does not pass to children) and opacity 0..255 (multiplies into children).
  virtual void setColor(Color3B c) { _color = c; }
  Color3B getColor() const { return _color; }
  virtual void setOpacity(uint8_t o) { _opacity = o; }
  uint8_t getOpacity() const { return _opacity; }

  // --- spaces -----------------------------------------------------------------------------------------
  // Node space: origin at the bottom-left of the content rectangle.
  AffineTransform nodeToParentTransform() const;
  AffineTransform nodeToWorldTransform() const;   // through every ancestor
  AffineTransform worldToNodeTransform() const;
  Vec2 convertToNodeSpace(Vec2 world) const;
  Vec2 convertToWorldSpace(Vec2 local) const;
  // Content rectangle in the parent's space, and in world space.
  Rect getBoundingBox() const;
  Rect worldBoundingBox() const;

  // --- actions, delayed calls, timers, ticks ------------------------------------------------------------
  Action* runAction(const std::shared_ptr<Action>& action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;
  // A delayed call is an action on this node: it dies with the node.
  Action* performWithDelay(std::function<void()> fn, float seconds);
  // A repeating timer: first call after `interval`, then every `interval` (0: every frame).
  TimerId schedule(std::function<void(float dt)> fn, float interval);
  void unschedule(TimerId id);
  // The node's per-frame tick (one per node; a new one replaces the old).
  void scheduleUpdate(std::function<void(float dt)> fn);
  void unscheduleUpdate();
  void unscheduleAll();
  // Pause or resume this node's own actions and timers.
  void pause();
  void resume();
  bool isRunning() const { return _running; }

  // --- node events ------------------------------------------------------------------------------------
  // Called by the tree; forward through every child first, then onNodeEvent() of this node.
  void dispatchNodeEvent(NodeEvent event);
  virtual void onNodeEvent(NodeEvent event) {}

  // --- drawing ----------------------------------------------------------------------------------------
  // Draws this node and its children into the renderer, under the parent's transform (world points)
  // and the parent's effective opacity (0..1).
  virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity);
  // Draws into the current render target (a render texture between begin and end) with the node's own
  // placement and no parent transform.
  void visit();
  // Draws the node's own content; its node-to-world transform and effective opacity are given.
  virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity) {}

  // Live nodes, for leak checks in tests.
  static int64_t liveCount();

 protected:
  // Children sorted for drawing; called after a z change.
  void sortChildren();
  virtual void onChildrenChanged() {}

 private:
  struct Timers;  // actions, timers and the tick of this node (NodeTimers.h)
  friend class Scheduler;
  friend class Director;
  void detachChild(size_t index, bool cleanup);
  void setRunning(bool running);
  Timers& timers();
  void registerWithScheduler();

  Node* _parent = nullptr;
  std::vector<std::shared_ptr<Node>> _children;
  uint64_t _orderOfArrival = 0;
  int _zOrder = 0;
  int _tag = INVALID_TAG;
  Vec2 _position;
  Vec2 _anchor;
  bool _ignoreAnchor = false;
  Size _contentSize;
  float _scaleX = 1, _scaleY = 1;
  float _rotation = 0;
  bool _visible = true;
  Color3B _color;
  uint8_t _opacity = 255;
  bool _running = false;
  bool _paused = false;
  bool _transitionFinished = false;
  bool _detaching = false;        // between the start and the end of its removal from the parent
  bool _hasInputHandlers = false; // registered with the director's touch or key input

  std::unique_ptr<Timers> _timers;
};

using NodePtr = std::shared_ptr<Node>;

// Creates a node of type T held by a shared pointer: engine::make<Sprite>(...) is the usual form
// inside create() functions.
template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
  return std::make_shared<T>(std::forward<A>(args)...);
}

}  // namespace engine
