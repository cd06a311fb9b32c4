#pragma once
// Actions: small step objects bound to one node. step(dt) advances the action and returns the part of dt
// it did not use, which a sequence hands to the next action. Durations are whole frames of 1/60 second
// (a duration in seconds is rounded to the nearest frame), so timings repeat exactly.

#include <memory>

#include "engine/Math.h"

namespace engine {

class Node;

constexpr float FRAME_SECONDS = 1.0f / 60.0f;
// Seconds rounded to a whole number of frames, in seconds.
float quantizeToFrames(float seconds);

class Action {
 public:
  virtual ~Action() = default;
  // Starts (or restarts, for repeats) on the target; resets the action's progress.
  virtual void startWithTarget(Node* target) { _target = target; }
  // Advances by dt seconds and returns the unused remainder (0 while still running).
  virtual float step(float dt) = 0;
  virtual bool isDone() const = 0;
  // Called when the action is stopped before it is done, or removed with its node.
  virtual void stop() { _target = nullptr; }
  // A fresh copy that has not started (repeat-forever and the game's reuse of action recipes need it).
  virtual std::shared_ptr<Action> clone() const = 0;

  Node* getTarget() const { return _target; }
  int getTag() const { return _tag; }
  void setTag(int tag) { _tag = tag; }

 protected:
  Node* _target = nullptr;  // valid while the action runs on it; the node owns the action
  int _tag = -1;
};

using ActionPtr = std::shared_ptr<Action>;

// An action with a duration: update(t) is called with t from 0 to 1 (t = 1 exactly at the end).
class IntervalAction : public Action {
 public:
  explicit IntervalAction(float duration);
  void startWithTarget(Node* target) override;
  float step(float dt) override;
  bool isDone() const override;
  float getDuration() const { return _duration; }
  float getElapsed() const { return _elapsed; }
  // Progress 0..1; easing wrappers call it with eased values.
  virtual void update(float t) = 0;

 protected:
  float _duration;
  double _elapsed = 0;
  bool _firstStep = true;
};

// An action that happens at once: run() on its first step, which uses no time.
class InstantAction : public Action {
 public:
  float step(float dt) override;
  bool isDone() const override { return _done; }
  void startWithTarget(Node* target) override;
  virtual void run() = 0;

 protected:
  bool _done = false;
};

}  // namespace engine
