/*
 * Implements the actions behind the factory functions at the end: property changes over time,
 * composites that run other actions, and instant ones. A factory returns an action that has not
 * started; startWithTarget reads the node's start values, and the step that timed actions inherit
 * turns elapsed time into the progress that update applies. Composites pass unused time along, so
 * a chain loses no part of a frame at a joint. Stopping an action clears _target, even from inside
 * its own step, so composites test it after stepping a part.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/Errors.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"

namespace engine::actions {

namespace {

// Interval actions bound to a property. update() checks the target: a composite that was stopped
// from inside one of its own callbacks may still finish the step it is in.

class MoveTo : public IntervalAction {
 public:
  MoveTo(float d, Vec2 to, bool relative) : IntervalAction(d), _to(to), _relative(relative) {}
  void startWithTarget(Node* t) override {
    IntervalAction::startWithTarget(t);
    _from = t->getPosition();
    // Both forms reduce to an offset from the start: from x = 10, an absolute 30 gives a delta of
    // 20, a relative 30 stays 30.
    _delta = _relative ? _to : _to - _from;
  }
  void update(float t) override {
    // Computed from the start position each time, so rounding does not add up over the frames; a
    // position set by other code in the meantime is overwritten.
    if (_target) _target->setPosition(_from + _delta * t);
  }
  ActionPtr clone() const override { return std::make_shared<MoveTo>(_duration, _to, _relative); }

 private:
  Vec2 _to, _from, _delta;
  bool _relative;
};

// Moves along a straight line by the delta with a parabola per jump added to y.
class JumpBy : public IntervalAction {
 public:
  // A count below 1 becomes 1; with 0 jumps the arc would vanish and leave a plain move.
  JumpBy(float d, Vec2 delta, float height, int jumps)
      : IntervalAction(d), _delta(delta), _height(height), _jumps(std::max(1, jumps)) {}
  void startWithTarget(Node* t) override {
    IntervalAction::startWithTarget(t);
    _from = t->getPosition();
  }
  void update(float t) override {
    if (!_target) return;
    // How far the current jump has come, from 0 up to 1. With 2 jumps, t = 0.25 gives 0.5, and 4 *
    // 0.5 * 0.5 = 1 puts the node at full height. At t = 1 it is 0 again, so the node lands
    // exactly on start plus delta.
    float frac = std::fmod(t * _jumps, 1.0f);
    float y = _height * 4 * frac * (1 - frac) + _delta.y * t;
    _target->setPosition(_from + Vec2(_delta.x * t, y));
  }
  ActionPtr clone() const override { return std::make_shared<JumpBy>(_duration, _delta, _height, _jumps); }

 private:
  Vec2 _delta, _from;
  float _height;
  int _jumps;
};

class ScaleTo : public IntervalAction {
 public:
  // by: the end values are factors of the start values.
  ScaleTo(float d, float sx, float sy, bool by) : IntervalAction(d), _sx(sx), _sy(sy), _by(by) {}
  void startWithTarget(Node* t) override {
    IntervalAction::startWithTarget(t);
    _fromX = t->getScaleX();
    _fromY = t->getScaleY();
    // Factors apply to the scale found at the start, so repeating a scaleBy of 1.5 compounds: 1,
    // 1.5, 2.25.
    _toX = _by ? _fromX * _sx : _sx;
    _toY = _by ? _fromY * _sy : _sy;
  }
  void update(float t) override {
    if (!_target) return;
    _target->setScaleX(_fromX + (_toX - _fromX) * t);
    _target->setScaleY(_fromY + (_toY - _fromY) * t);
  }
  ActionPtr clone() const override { return std::make_shared<ScaleTo>(_duration, _sx, _sy, _by); }

 private:
  float _sx, _sy;
  bool _by;
  float _fromX = 1, _fromY = 1, _toX = 1, _toY = 1;
};

class RotateTo : public IntervalAction {
 public:
  // The plain difference, never wrapped: the game turns through the whole way it asks for.
  RotateTo(float d, float degrees, bool relative) : IntervalAction(d), _degrees(degrees), _relative(relative) {}
  void startWithTarget(Node* t) override {
    IntervalAction::startWithTarget(t);
    _from = t->getRotation();
    // Turning from 350 to 10 gives -340, the long way back, not +20.
    _delta = _relative ? _degrees : _degrees - _from;
  }
  void update(float t) override {
    if (_target) _target->setRotation(_from + _delta * t);
  }
  ActionPtr clone() const override { return std::make_shared<RotateTo>(_duration, _degrees, _relative); }

 private:
  float _degrees, _from = 0, _delta = 0;
  bool _relative;
};

class FadeTo : public IntervalAction {
 public:
  // fromStart < 0: start from the node's opacity when the action starts.
  FadeTo(float d, int fromStart, uint8_t to) : IntervalAction(d), _fromStart(fromStart), _to(to) {}
  void startWithTarget(Node* t) override {
    IntervalAction::startWithTarget(t);
    _from = _fromStart >= 0 ? static_cast<float>(_fromStart) : t->getOpacity();
  }
  void update(float t) override {
    if (!_target) return;
    float v = _from + (_to - _from) * t;
    // An eased t may leave 0..1 and carry the value out of range. Clamping comes before the cast
    // because a bare cast to uint8_t would wrap: 280 would become 24 instead of 255.
    _target->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
  }
  ActionPtr clone() const override { return std::make_shared<FadeTo>(_duration, _fromStart, _to); }

 private:
  int _fromStart;
  uint8_t _to;
  float _from = 0;
};

class ProgressFromTo : public IntervalAction {
 public:
  // from < 0: start from the timer's percentage when the action starts.
  ProgressFromTo(float d, float from, float to) : IntervalAction(d), _fromStart(from), _to(to) {}
  void startWithTarget(Node* t) override {
    IntervalAction::startWithTarget(t);
    // On a node that is not a ProgressTimer this is null; the action then runs out its duration
    // without changing anything.
    _timer = dynamic_cast<ProgressTimer*>(t);
    _from = _fromStart >= 0 ? _fromStart : (_timer ? _timer->getPercentage() : 0);
  }
  void update(float t) override {
    if (_target && _timer) _timer->setPercentage(_from + (_to - _from) * t);
  }
  void stop() override {
    // The raw pointer refers to the same node as _target, so both are dropped together.
    _timer = nullptr;
    IntervalAction::stop();
  }
  ActionPtr clone() const override { return std::make_shared<ProgressFromTo>(_duration, _fromStart, _to); }

 private:
  float _fromStart, _to, _from = 0;
  ProgressTimer* _timer = nullptr;
};

class Delay : public IntervalAction {
 public:
  using IntervalAction::IntervalAction;
  // The inherited step counts the time; there is nothing to apply.
  void update(float) override {}
  ActionPtr clone() const override { return std::make_shared<Delay>(_duration); }
};

// Drives the inner action through update() alone. The inner step() is never called, so its elapsed
// time stays at 0 and the wrapper's own clock decides when the action is done.
class Ease : public IntervalAction {
 public:
  // The base is initialised before the members, so the duration is read before inner is moved
  // from.
  Ease(std::shared_ptr<IntervalAction> inner, EaseFunction f)
      : IntervalAction(inner->getDuration()), _inner(std::move(inner)), _f(f) {}
  void startWithTarget(Node* t) override {
    IntervalAction::startWithTarget(t);
    _inner->startWithTarget(t);
  }
  void update(float t) override {
    if (_target) _inner->update(_f(t));
  }
  void stop() override {
    // The inner action holds its own target pointer, which has to be cleared as well.
    _inner->stop();
    IntervalAction::stop();
  }
  ActionPtr clone() const override {
    // Relies on an interval action's clone being an interval action too, since clone() only
    // promises an Action.
    return std::make_shared<Ease>(std::static_pointer_cast<IntervalAction>(_inner->clone()), _f);
  }

 private:
  std::shared_ptr<IntervalAction> _inner;
  EaseFunction _f;
};

// --- composites: each hands the time its current part did not use to the next part ------------------

class Sequence : public Action {
 public:
  explicit Sequence(std::vector<ActionPtr> parts) : _parts(std::move(parts)) {
    // Null entries are dropped so that step() can dereference each part; a list of nothing but
    // nulls is done as soon as it starts.
    std::erase(_parts, nullptr);
  }
  void startWithTarget(Node* t) override {
    Action::startWithTarget(t);
    _index = 0;
    _done = _parts.empty();
    if (!_done) _parts[0]->startWithTarget(t);
  }
  float step(float dt) override {
    if (_done) return dt;
    // One step can pass through several parts: a call in front of a move returns the whole dt, so
    // the move advances in the same frame.
    for (;;) {
      Action& part = *_parts[_index];
      dt = part.step(dt);
      if (!_target) return 0;  // stopped from inside a callback
      if (!part.isDone()) return 0;
      if (++_index == _parts.size()) {
        _done = true;
        return dt;
      }
      // Parts start only when reached, so each reads the values its predecessors left: two moves
      // by 10 end at 20. The order after a step matters too, because a stopped sequence has no
      // target to start the next part on.
      _parts[_index]->startWithTarget(_target);
    }
  }
  bool isDone() const override { return _done; }
  void stop() override {
    // Only the current part is running: those before it are done and those after it have not
    // started.
    if (!_done && _index < _parts.size()) _parts[_index]->stop();
    Action::stop();
  }
  ActionPtr clone() const override {
    std::vector<ActionPtr> copies;
    for (auto& p : _parts) copies.push_back(p->clone());
    return std::make_shared<Sequence>(std::move(copies));
  }

 private:
  std::vector<ActionPtr> _parts;
  size_t _index = 0;
  bool _done = false;
};

// Runs its parts side by side, giving each the same dt, and is done when the longest is.
class Spawn : public Action {
 public:
  explicit Spawn(std::vector<ActionPtr> parts) : _parts(std::move(parts)) { std::erase(_parts, nullptr); }
  void startWithTarget(Node* t) override {
    Action::startWithTarget(t);
    _done = _parts.empty();
    for (auto& p : _parts) p->startWithTarget(t);
  }
  float step(float dt) override {
    if (_done) return dt;
    bool allDone = true;
    float unused = dt;  // what the longest part left over
    for (auto& p : _parts) {
      // A finished interval action would apply its end value again on another step and overwrite
      // what others have set since.
      if (p->isDone()) continue;
      float r = p->step(dt);
      // The callback's stop() has already stopped the unfinished parts, including those this loop
      // has not reached.
      if (!_target) return 0;
      // The part that finishes last leaves the least: remainders of 0.010 and 0.004 pass on 0.004.
      // Parts that finished in earlier steps have no say.
      if (p->isDone()) unused = std::min(unused, r);
      else allDone = false;
    }
    if (!allDone) return 0;
    _done = true;
    return unused;
  }
  bool isDone() const override { return _done; }
  void stop() override {
    for (auto& p : _parts)
      if (!p->isDone()) p->stop();
    Action::stop();
  }
  ActionPtr clone() const override {
    std::vector<ActionPtr> copies;
    for (auto& p : _parts) copies.push_back(p->clone());
    return std::make_shared<Spawn>(std::move(copies));
  }

 private:
  std::vector<ActionPtr> _parts;
  bool _done = false;
};

// times < 0: for ever.
class Repeat : public Action {
 public:
  Repeat(ActionPtr inner, int times) : _inner(std::move(inner)), _times(times) {}
  void startWithTarget(Node* t) override {
    Action::startWithTarget(t);
    _count = 0;
    // Zero rounds are done at once, and the inner action never starts.
    _done = _times == 0;
    if (!_done) _inner->startWithTarget(t);
  }
  float step(float dt) override {
    if (_done) return dt;
    for (;;) {
      // Kept to tell whether the round used any time.
      float before = dt;
      dt = _inner->step(dt);
      if (!_target) return 0;
      if (!_inner->isDone()) return 0;
      // Endless repeats skip the increment, so the count cannot overflow. A finite repeat may
      // complete within one step: a call repeated 3 times fires 3 times and returns dt whole.
      if (_times > 0 && ++_count >= _times) {
        _done = true;
        return dt;
      }
      // Restarts the same object, which reads its start values afresh, so a repeated moveBy goes
      // on from where the last round ended.
      _inner->startWithTarget(_target);
      // For ever: a round that used no time waits for the next frame instead of spinning.
      if (_times < 0 && (dt <= 0 || dt >= before)) return 0;
    }
  }
  bool isDone() const override { return _done; }
  void stop() override {
    if (!_done) _inner->stop();
    Action::stop();
  }
  ActionPtr clone() const override { return std::make_shared<Repeat>(_inner->clone(), _times); }

 private:
  ActionPtr _inner;
  int _times;
  int _count = 0;
  bool _done = false;
};

// --- instant actions ----------------------------------------------------------------------------------

class Call : public InstantAction {
 public:
  explicit Call(std::function<void(Node*)> fn) : _fn(std::move(fn)) {}
  void run() override {
    // A copy: the callback may destroy this action (and its node) while it runs; the scheduler
    // holds the node for the duration of the pass.
    auto fn = _fn;
    // Read before the callback for the same reason as the copy. InstantAction::step sets _done
    // before run() and touches no member afterwards.
    Node* target = _target;
    if (fn) guard([&] { fn(target); });
  }
  ActionPtr clone() const override { return std::make_shared<Call>(_fn); }

 private:
  std::function<void(Node*)> _fn;
};

class SetVisible : public InstantAction {
 public:
  explicit SetVisible(bool v) : _visible(v) {}
  void run() override {
    if (_target) _target->setVisible(_visible);
  }
  ActionPtr clone() const override { return std::make_shared<SetVisible>(_visible); }

 private:
  bool _visible;
};

class RemoveSelf : public InstantAction {
 public:
  void run() override {
    // If the removal stops an enclosing sequence, the parts behind this one do not run, so put it
    // last.
    if (_target) _target->removeFromParent(true);
  }
  ActionPtr clone() const override { return std::make_shared<RemoveSelf>(); }
};

}  // namespace

ActionPtr moveTo(float duration, Vec2 position) { return std::make_shared<MoveTo>(duration, position, false); }
ActionPtr moveBy(float duration, Vec2 delta) { return std::make_shared<MoveTo>(duration, delta, true); }
ActionPtr scaleTo(float duration, float scale) { return std::make_shared<ScaleTo>(duration, scale, scale, false); }
ActionPtr scaleTo(float duration, float scaleX, float scaleY) {
  return std::make_shared<ScaleTo>(duration, scaleX, scaleY, false);
}
ActionPtr scaleBy(float duration, float factor) { return std::make_shared<ScaleTo>(duration, factor, factor, true); }
ActionPtr rotateTo(float duration, float degrees) { return std::make_shared<RotateTo>(duration, degrees, false); }
ActionPtr rotateBy(float duration, float degrees) { return std::make_shared<RotateTo>(duration, degrees, true); }
// Starts from 0 whatever opacity the node has, and fadeOut likewise from 255; fadeTo passes -1 to
// start from the current value.
ActionPtr fadeIn(float duration) { return std::make_shared<FadeTo>(duration, 0, 255); }
ActionPtr fadeOut(float duration) { return std::make_shared<FadeTo>(duration, 255, 0); }
ActionPtr fadeTo(float duration, uint8_t opacity) { return std::make_shared<FadeTo>(duration, -1, opacity); }
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps) {
  return std::make_shared<JumpBy>(duration, delta, height, jumps);
}
ActionPtr progressTo(float duration, float percent) { return std::make_shared<ProgressFromTo>(duration, -1, percent); }
ActionPtr progressFromTo(float duration, float fromPercent, float toPercent) {
  // A negative start is raised to 0, since ProgressFromTo would take it to mean the timer's
  // current percentage.
  return std::make_shared<ProgressFromTo>(duration, std::max(0.0f, fromPercent), toPercent);
}
ActionPtr delay(float duration) { return std::make_shared<Delay>(duration); }
ActionPtr sequence(std::vector<ActionPtr> actions) { return std::make_shared<Sequence>(std::move(actions)); }
ActionPtr spawn(std::vector<ActionPtr> actions) { return std::make_shared<Spawn>(std::move(actions)); }
ActionPtr repeat(ActionPtr action, int times) {
  // The null result may go straight into sequence or spawn, which drop it.
  if (!action) return nullptr;
  // Negative counts become 0 here because Repeat reads them as endless.
  return std::make_shared<Repeat>(std::move(action), std::max(0, times));
}
ActionPtr repeatForever(ActionPtr action) {
  if (!action) return nullptr;
  return std::make_shared<Repeat>(std::move(action), -1);
}
ActionPtr ease(ActionPtr action, EaseFunction function) {
  auto interval = std::dynamic_pointer_cast<IntervalAction>(action);
  // A null action also ends up here and comes back as null.
  if (!interval || !function) return action;  // composites step through their parts and run uneased
  return std::make_shared<Ease>(std::move(interval), function);
}
ActionPtr easeBackIn(ActionPtr action) { return ease(std::move(action), easing::backIn); }
ActionPtr easeBackOut(ActionPtr action) { return ease(std::move(action), easing::backOut); }
ActionPtr call(std::function<void()> fn) {
  // An empty function gets a Call that does nothing; wrapped in the lambda below, it would throw
  // when invoked.
  if (!fn) return std::make_shared<Call>(nullptr);
  return std::make_shared<Call>([fn = std::move(fn)](Node*) { fn(); });
}
ActionPtr callN(std::function<void(Node*)> fn) { return std::make_shared<Call>(std::move(fn)); }
ActionPtr show() { return std::make_shared<SetVisible>(true); }
ActionPtr hide() { return std::make_shared<SetVisible>(false); }
ActionPtr removeSelf() { return std::make_shared<RemoveSelf>(); }

}  // namespace engine::actions
