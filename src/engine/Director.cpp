/*
 * Scene changes, the frame step and the input handlers all meet in the one Director. A request to
 * change scene only fills the single _pending slot, except that runWithScene() acts at once, as do
 * replaceScene() and pushScene() when nothing runs. step() runs the scheduler first and applies
 * the slot afterwards, so a timer or action never has its scene exchanged under it by a waiting
 * request. Touch and key entries hold plain node pointers, which stay valid because a dying node
 * takes its entries out through forgetInputHandlers().
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/Errors.h"
#include "engine/Keyboard.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {
Director* _live = nullptr;  // cleared first thing in the destructor, so late node deaths skip it
}  // namespace

const char* touchKindName(TouchKind kind) {
  switch (kind) {
    case TouchKind::Began: return "began";
    case TouchKind::Moved: return "moved";
    case TouchKind::Ended: return "ended";
    case TouchKind::Cancelled: return "cancelled";
  }
  return "";
}

struct Director::Pending {
  enum class Kind { Replace, Push, Pop, PopTo, End } kind;
  ScenePtr scene;
  // PopTo: how many scenes stay. Replace: the place the new scene takes, counted from 1 at the
  // bottom, with 0 meaning the top's place.
  int level = 0;
};

struct Director::TouchEntry {
  // Dispatch recognises an entry by this number and not by its node, since a new node can get a
  // dead one's address. Numbers are not reused, not even after reset().
  uint64_t id;
  Node* node;  // the node's destructor removes the entry, so this never dangles
  TouchHandler handler;
};

struct Director::KeyEntry {
  uint64_t id;
  Node* node;
  std::function<void()> handler;
};

Director& Director::getInstance() {
  static Director instance;
  return instance;
}

Director::Director() : _scheduler(std::make_unique<Scheduler>()) { _live = this; }

// The scenes held by _running and _stack die with the members, after this body. With _live already
// null, their nodes do not reach back into a half-destroyed director.
Director::~Director() {
  _live = nullptr;
  _touchHandlers.clear();
  _keyHandlers.clear();
}

void Director::reset() {
  Director& d = getInstance();
  // Runs before the scheduler is replaced, so exit and cleanup handlers still find the one their
  // scenes used.
  d.tearDown();
  d._frameSize = {640, 1136};
  d._pixelsPerPoint = 1;
  d._paused = false;
  d._ended = false;
  d._frames = 0;
  d._sceneStarted = nullptr;
  d._scheduler = std::make_unique<Scheduler>();
  Keyboard::reset();
  clearErrorReports();  // its memory is in frames, which start again at 0
}

void Director::tearDown() {
  _pending.reset();
  // Both are moved to locals, so handlers called below see no running scene and an empty stack,
  // while the scenes live on until the registrations and the scheduler are cleared.
  ScenePtr running = std::move(_running);
  auto stack = std::move(_stack);
  _stack.clear();
  if (running) {
    running->dispatchNodeEvent(NodeEvent::ExitTransitionStart);
    running->dispatchNodeEvent(NodeEvent::Exit);
  }
  for (auto& s : stack) s->dispatchNodeEvent(NodeEvent::Cleanup);
  // The running scene is normally the stack's top and was cleaned up in the loop above; this
  // covers only one that is not in the stack, so no scene is cleaned up twice.
  if (running && std::find(stack.begin(), stack.end(), running) == stack.end())
    running->dispatchNodeEvent(NodeEvent::Cleanup);
  _touchHandlers.clear();
  _keyHandlers.clear();
  _touchOwner = 0;
  _scheduler->clear();
}

// --- frame and visible area ----------------------------------------------------------------------------

void Director::setFrameSize(Size pixels, float pixelsPerPoint) {
  _frameSize = pixels;
  // getVisibleSize() divides by this factor, so zero and negative values become 1. A frame of 1536
  // x 2048 at factor 2 is 768 x 1024 points.
  _pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
}

Size Director::getVisibleSize() const { return _frameSize / _pixelsPerPoint; }

// --- scenes --------------------------------------------------------------------------------------------

void Director::startScene(const ScenePtr& scene) {
  // Set before the listener and the enter events, so getRunningScene() already returns the new
  // scene in both.
  _running = scene;
  _ended = false;
  // Told first, so that what the scene does on entry follows its name in the trace.
  if (_sceneStarted) {
    // Called through a copy, because the listener may set another one while it runs.
    auto listener = _sceneStarted;
    listener(*scene);
  }
  scene->dispatchNodeEvent(NodeEvent::Enter);
  scene->dispatchNodeEvent(NodeEvent::EnterTransitionFinish);
}

void Director::runWithScene(const ScenePtr& scene) {
  if (!scene) return;
  _pending.reset();
  if (_running) {
    // Already running: behave as an immediate replacement.
    _pending = std::make_unique<Pending>(Pending{Pending::Kind::Replace, scene});
    applyPendingChange();
    return;
  }
  _stack = {scene};
  startScene(scene);
}

void Director::replaceScene(const ScenePtr& scene) {
  if (!scene) return;
  if (!_running && _stack.empty()) {
    runWithScene(scene);
    return;
  }
  // Pops asked for earlier in the frame still happen: the replacement takes the place they uncover.
  int level = 0;
  // The stack is still untouched by the pop. With three scenes this gives 2: the pop would uncover
  // the second, and the replacement takes its place. With one scene it gives 0, an ordinary
  // replacement.
  if (_pending && _pending->kind == Pending::Kind::Pop) level = static_cast<int>(_stack.size()) - 1;
  if (_pending && _pending->kind == Pending::Kind::PopTo) level = _pending->level;
  _pending = std::make_unique<Pending>(Pending{Pending::Kind::Replace, scene, std::max(level, 0)});
}

void Director::pushScene(const ScenePtr& scene) {
  if (!scene) return;
  if (!_running && _stack.empty()) {
    runWithScene(scene);
    return;
  }
  _pending = std::make_unique<Pending>(Pending{Pending::Kind::Push, scene});
}

void Director::popScene() {
  // Each pop of a frame counts, as if it had happened at once.
  if (_pending && (_pending->kind == Pending::Kind::Pop || _pending->kind == Pending::Kind::PopTo)) {
    // Levels are counted down from the unchanged stack. With four scenes the first pop is stored
    // as Pop, the second turns it into PopTo 2, the third into PopTo 1, and a fourth reaches 0,
    // which ends the run.
    const int level = _pending->kind == Pending::Kind::Pop ? static_cast<int>(_stack.size()) - 1 : _pending->level;
    _pending = std::make_unique<Pending>(Pending{Pending::Kind::PopTo, nullptr, level - 1});
    return;
  }
  _pending = std::make_unique<Pending>(Pending{Pending::Kind::Pop, nullptr});
}

void Director::popToSceneStackLevel(int level) {
  _pending = std::make_unique<Pending>(Pending{Pending::Kind::PopTo, nullptr, level});
}

void Director::end() { _pending = std::make_unique<Pending>(Pending{Pending::Kind::End, nullptr}); }

void Director::applyPendingChange() {
  if (!_pending) return;
  // The slot is emptied before any scene event goes out, so a change requested by an exit or enter
  // handler is kept as a new request instead of being wiped with this one.
  Pending change = std::move(*_pending);
  _pending.reset();
  if (change.kind == Pending::Kind::Pop) {
    if (_stack.size() <= 1) change.kind = Pending::Kind::End;
    else change = {Pending::Kind::PopTo, nullptr, static_cast<int>(_stack.size()) - 1};
  }
  // Popping more often than there are scenes gives zero or less. PopTo needs a scene left to
  // start, and its casts to size_t need a positive level.
  if (change.kind == Pending::Kind::PopTo && change.level <= 0) change.kind = Pending::Kind::End;

  ScenePtr old = _running;  // held until the new scene runs
  // A push passes false: the covered scene stays in the stack and is entered again when it is
  // uncovered.
  auto leave = [&](bool cleanup) {
    if (!old) return;
    old->dispatchNodeEvent(NodeEvent::ExitTransitionStart);
    old->dispatchNodeEvent(NodeEvent::Exit);
    if (cleanup) old->dispatchNodeEvent(NodeEvent::Cleanup);
  };

  switch (change.kind) {
    case Pending::Kind::Replace: {
      leave(true);
      // The replaced top, and the scenes popped above the new one's place; only the running one has left.
      const size_t place = change.level > 0 ? std::min(static_cast<size_t>(change.level), _stack.size())
                                            : _stack.size();
      // Pops the scene at the place itself too. With four scenes and place 2 it pops at sizes 4, 3
      // and 2, so one remains and the new scene becomes the second.
      while (!_stack.empty() && _stack.size() >= place) {
        ScenePtr top = _stack.back();
        _stack.pop_back();
        if (top != old) top->dispatchNodeEvent(NodeEvent::Cleanup);
      }
      _stack.push_back(change.scene);
      startScene(change.scene);
      break;
    }
    case Pending::Kind::Push:
      leave(false);
      _stack.push_back(change.scene);
      startScene(change.scene);
      break;
    case Pending::Kind::PopTo: {
      // Nothing lies above the level, so the running scene goes on without any exit or enter
      // event.
      if (static_cast<size_t>(change.level) >= _stack.size()) break;
      leave(true);
      // The scenes above the level that were not running only need their clean-up.
      while (_stack.size() > static_cast<size_t>(change.level)) {
        ScenePtr top = _stack.back();
        _stack.pop_back();
        if (top != old) top->dispatchNodeEvent(NodeEvent::Cleanup);
      }
      startScene(_stack.back());
      break;
    }
    case Pending::Kind::End: {
      leave(true);
      // Stack and running scene are cleared before the covered scenes get their cleanup, so those
      // handlers find no scene left.
      auto stack = std::move(_stack);
      _stack.clear();
      _running = nullptr;
      for (auto& s : stack)
        if (s != old) s->dispatchNodeEvent(NodeEvent::Cleanup);
      _ended = true;
      break;
    }
    case Pending::Kind::Pop:
      break;  // turned into PopTo or End above
  }
}

// --- time ----------------------------------------------------------------------------------------------

void Director::step(float dt) {
  // A pause stops only the scheduler. Scene changes are still applied and frames still counted,
  // which reportError() relies on to space its reports.
  if (!_paused) _scheduler->update(dt);
  applyPendingChange();
  ++_frames;
}

void Director::pause() { _paused = true; }
void Director::resume() { _paused = false; }

// --- single-touch input --------------------------------------------------------------------------------

void Director::addTouchHandler(Node* node, TouchHandler handler) {
  if (!node) return;
  // A second registration swaps the handler in place. The entry keeps its number, and with it its
  // turn in the order and a touch it holds.
  for (auto& e : _touchHandlers)
    if (e.node == node) {
      e.handler = std::move(handler);
      return;
    }
  _touchHandlers.push_back({_nextEntryId++, node, std::move(handler)});
  node->_hasInputHandlers = true;
}

void Director::removeTouchHandler(Node* node) {
  std::erase_if(_touchHandlers, [&](const TouchEntry& e) {
    if (e.node != node) return false;
    // Without this the touch would still count as held, and each new began would be refused until
    // an ended or cancelled came.
    if (e.id == _touchOwner) _touchOwner = 0;
    return true;
  });
}

bool Director::hasTouchHandler(Node* node) const {
  return std::any_of(_touchHandlers.begin(), _touchHandlers.end(), [&](const auto& e) { return e.node == node; });
}

void Director::dispatchTouch(TouchKind kind, Vec2 world) {
  auto stillRegistered = [this](uint64_t id) {
    return std::any_of(_touchHandlers.begin(), _touchHandlers.end(), [&](const auto& e) { return e.id == id; });
  };
  auto callEntry = [&](const TouchEntry& e) {
    // Strong for the call: a handler that replaces the scene or removes its layer stays valid.
    std::shared_ptr<Node> keep = e.node->weak_from_this().lock();
    TouchHandler handler = e.handler;
    bool accepted = false;
    if (handler) guard([&] { accepted = handler(kind, world); });
    return accepted;
  };

  if (kind == TouchKind::Began) {
    // One touch at a time: a second finger is refused and the held touch goes on to its own ended.
    if (_touchOwner != 0) return;
    // Handlers may add or remove entries while the loop runs. One added now is not asked about
    // this touch.
    auto snapshot = _touchHandlers;
    for (const auto& e : snapshot) {
      // The registration check must come first: an earlier handler may have destroyed this node,
      // and then e.node must not be touched.
      if (!stillRegistered(e.id) || !e.node->isRunning()) continue;
      if (callEntry(e)) {
        // A handler may accept and unregister itself in the same call. The touch then has no
        // owner, and its later events reach no one.
        if (stillRegistered(e.id)) _touchOwner = e.id;
        break;
      }
    }
    return;
  }
  uint64_t owner = _touchOwner;
  // Released before the handler runs, so whatever it does, the next began finds no touch held. The
  // owner's node is not asked isRunning() here, so a touch begun before a pause in its running
  // still gets its end.
  if (kind == TouchKind::Ended || kind == TouchKind::Cancelled) _touchOwner = 0;
  if (owner == 0) return;
  for (const auto& e : _touchHandlers)
    if (e.id == owner) {
      TouchEntry copy = e;  // the list may change during the call
      callEntry(copy);
      return;
    }
}

void Director::addKeyBackHandler(Node* node, std::function<void()> handler) {
  if (!node) return;
  for (auto& e : _keyHandlers)
    if (e.node == node) {
      e.handler = std::move(handler);
      return;
    }
  _keyHandlers.push_back({_nextEntryId++, node, std::move(handler)});
  node->_hasInputHandlers = true;
}

void Director::removeKeyBackHandler(Node* node) {
  std::erase_if(_keyHandlers, [&](const KeyEntry& e) { return e.node == node; });
}

void Director::dispatchKeyBack() {
  auto snapshot = _keyHandlers;
  // Unlike a touch, the key does not stop at a first taker: each running node still registered at
  // its turn is called.
  for (const auto& e : snapshot) {
    bool registered = std::any_of(_keyHandlers.begin(), _keyHandlers.end(), [&](const auto& k) { return k.id == e.id; });
    if (!registered || !e.node->isRunning()) continue;
    std::shared_ptr<Node> keep = e.node->weak_from_this().lock();
    auto handler = e.handler;
    if (handler) guard([&] { handler(); });
  }
}

void Director::forgetInputHandlers(Node* node) {
  // Uses _live and not getInstance(), which at process exit would return an instance already
  // destroyed.
  if (!_live) return;
  _live->removeTouchHandler(node);
  _live->removeKeyBackHandler(node);
}

// --- drawing -------------------------------------------------------------------------------------------

void Director::drawScene(Renderer& renderer) {
  renderer.clear({0, 0, 0, 255});
  // The local reference keeps the scene alive throughout the visit.
  if (ScenePtr scene = _running) scene->visit(renderer, AffineTransform::identity(), 1.0f);
}

}  // namespace engine
