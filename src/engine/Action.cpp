#include "engine/Action.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Sums of float frame steps land a hair off the quantised duration; a tenth of a microsecond's slack
// makes 12 steps of 1/60 finish a 0.2 s action on the 12th step.
constexpr double DONE_EPSILON = 1e-5;
}  // namespace

float quantizeToFrames(float seconds) {
  if (!(seconds > 0)) return 0;
  return static_cast<float>(std::round(static_cast<double>(seconds) * 60.0) / 60.0);
}

IntervalAction::IntervalAction(float duration) : _duration(quantizeToFrames(duration)) {}

void IntervalAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  _elapsed = 0;
  _firstStep = true;
}

float IntervalAction::step(float dt) {
  _firstStep = false;
  double remaining = _duration - _elapsed;
  if (dt + DONE_EPSILON >= remaining) {
    _elapsed = _duration;
    update(1.0f);
    return static_cast<float>(std::max(0.0, dt - remaining));
  }
  _elapsed += dt;
  update(static_cast<float>(_elapsed / _duration));
  return 0;
}

bool IntervalAction::isDone() const { return !_firstStep && _elapsed >= _duration; }

void InstantAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  _done = false;
}

float InstantAction::step(float dt) {
  if (!_done) {
    _done = true;
    run();
  }
  return dt;
}

}  // namespace engine
