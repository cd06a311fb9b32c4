#pragma once
// The director: runs scenes, drives the frame, owns the scheduler and the single-touch input.
//
// One instance per process, reached through Director::getInstance(). Tests call Director::reset() to
// start from nothing (it ends the running scene and forgets every registration).
//
// A frame, as the host runs it: touch events are dispatched (dispatchTouch), platform callbacks are
// delivered, then step(dt): due timers, delayed calls and per-frame ticks, then actions, then a pending
// scene change (replace, push, pop) at this safe point; then drawScene() when a picture is wanted.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Scene.h"

namespace engine {

class Renderer;
class Scheduler;

enum class TouchKind { Began, Moved, Ended, Cancelled };
const char* touchKindName(TouchKind kind);  // "began", "moved", "ended", "cancelled"

// A registered receiver of touches: gets every event of a touch whose began it accepted.
using TouchHandler = std::function<bool(TouchKind kind, Vec2 world)>;

class Director {
 public:
  static Director& getInstance();
  // Ends everything and restores the defaults (frame 640 x 1136, one pixel a point); the keyboard's
  // handlers go too.
  static void reset();

  // --- frame and visible area ---------------------------------------------------------------------------
  // The drawing surface in pixels and the points-to-pixels factor (1 on phones, 2 on the iPad class).
  void setFrameSize(Size pixels, float pixelsPerPoint);
  Size getFrameSize() const { return _frameSize; }
  float getContentScaleFactor() const { return _pixelsPerPoint; }
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const { return {}; }
  Size getWinSize() const { return getVisibleSize(); }

  // --- scenes --------------------------------------------------------------------------------------------
  void runWithScene(const ScenePtr& scene);    // at once
  // Scene changes wait for the frame's safe point. Pops of one frame add up, and a replacement after
  // them takes the place they uncover; any other later change wins over an earlier one.
  void replaceScene(const ScenePtr& scene);
  void pushScene(const ScenePtr& scene);
  void popScene();
  void popToSceneStackLevel(int level);        // 1 keeps only the bottom scene
  void end();                                  // no scene afterwards; hasEnded() reports it
  bool hasEnded() const { return _ended; }
  Scene* getRunningScene() const { return _running.get(); }
  ScenePtr getRunningScenePtr() const { return _running; }
  size_t getSceneStackDepth() const { return _stack.size(); }
  // Called whenever a scene starts running (the host traces its name), just before the scene's enter
  // events, so that what the scene does on entry follows its name in the trace. A replaced or popped
  // scene gets exit-transition-start, exit and cleanup first; a scene covered by a push gets no cleanup.
  void setSceneStartListener(std::function<void(Scene&)> listener) { _sceneStarted = std::move(listener); }

  // --- time ----------------------------------------------------------------------------------------------
  void step(float dt = 1.0f / 60.0f);
  void pause();
  void resume();
  bool isPaused() const { return _paused; }
  uint64_t getTotalFrames() const { return _frames; }
  Scheduler& getScheduler() { return *_scheduler; }

  // --- single-touch input --------------------------------------------------------------------------------
  // Handlers are asked in order of registration; only those whose node is running are asked. The one
  // that accepts the began gets the moved, ended and cancelled of that touch; a began while that touch is
  // held (a second finger) reaches no one. Handlers run through
  // guard() (a throw counts as a refusal) with their node held; a node's handlers go when it dies.
  void addTouchHandler(Node* node, TouchHandler handler);
  void removeTouchHandler(Node* node);
  bool hasTouchHandler(Node* node) const;
  void dispatchTouch(TouchKind kind, Vec2 world);
  // The Android back key.
  void addKeyBackHandler(Node* node, std::function<void()> handler);
  void removeKeyBackHandler(Node* node);
  void dispatchKeyBack();

  // --- drawing -------------------------------------------------------------------------------------------
  // Draws the running scene into the renderer (cleared to black first).
  void drawScene(Renderer& renderer);

  ~Director();

 private:
  friend class Node;
  Director();
  void startScene(const ScenePtr& scene);
  void applyPendingChange();
  void tearDown();
  // A node being destroyed drops its touch and key registrations.
  static void forgetInputHandlers(Node* node);

  Size _frameSize{640, 1136};
  float _pixelsPerPoint = 1;
  ScenePtr _running;
  std::vector<ScenePtr> _stack;
  struct Pending;
  std::unique_ptr<Pending> _pending;
  bool _paused = false;
  bool _ended = false;
  uint64_t _frames = 0;
  std::unique_ptr<Scheduler> _scheduler;
  struct TouchEntry;
  std::vector<TouchEntry> _touchHandlers;
  struct KeyEntry;
  std::vector<KeyEntry> _keyHandlers;
  uint64_t _touchOwner = 0;  // id of the entry that accepted the current touch, 0: none
  uint64_t _nextEntryId = 1;
  std::function<void(Scene&)> _sceneStarted;
};

}  // namespace engine
